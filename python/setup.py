"""The package's installation: pyproject.toml holds its description; this
only records the source tree it is installed from, so that the installed
package finds the library built there (build/libpointvesk.so) from any
folder (see pointvesk._library)."""

import os

from setuptools import setup
from setuptools.command.build_py import build_py

SOURCE_TREE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class build_py_with_source_tree(build_py):
    def run(self):
        super().run()
        target = os.path.join(self.build_lib, "pointvesk", "_install_info.py")
        with open(target, "w") as f:
            f.write('"""Written when the package was installed."""\n\nSOURCE_TREE = {!r}\n'.format(SOURCE_TREE))


setup(cmdclass={"build_py": build_py_with_source_tree})
