// The program's run in the test process, with the observer of the run
// driver looking at every day.
#include "in_process.h"

#include "run/entry.h"

namespace fs = std::filesystem;

namespace pvreg {

namespace {

// The working directory of a run (yearly data files are looked up there).
struct InFolder {
    // Taken before the change of folder, so the destructor can go back on every way out of
    // run_in_process. The working directory belongs to the whole process, not to one thread.
    fs::path old;
    explicit InFolder(const fs::path& p) : old(fs::current_path()) { fs::current_path(p); }
    ~InFolder() { fs::current_path(old); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;
};

void call_observer(void* context, driver_struct* d)
{
    (*static_cast<const DayObserver*>(context))(*d);
}

}  // namespace

int run_in_process(const fs::path& folder, const std::string& ini, const DayObserver& on_day)
{
    InFolder here(folder);
    std::string name = ini;
    char arg0[] = "pointvesk";
    char* argv[] = {arg0, name.data()};
    day_observer observer;
    observer.context = const_cast<DayObserver*>(&on_day);
    observer.day = call_observer;
    return pointvesk_run(2, argv, &observer);
}

}  // namespace pvreg
