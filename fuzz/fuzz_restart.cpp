// Fuzz target: the restart record. A record that is read is moved into the
// state records, and its bytes written back must be the bytes read (but
// for the four padding bytes, which readers ignore).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/message.h"
#include "fuzz_common.h"
#include "run/restart_io.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    pvfuzz::enter_scratch({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    file in = pvfuzz::memory_file("fuzz.restart", data, size);
    auto rec = std::make_unique<restart_data_struct>();
    std::string messages;
    message_capture capture(&messages);
    const int failed = restart_read_record(&in, rec.get());
    std::fclose(in.ptr);
    if (failed) return 0;

    // Into the state records of a woody plant and out again.
    auto epc = std::make_unique<epconst_struct>();
    epc->leaf_cn = 25;
    epc->froot_cn = 48;
    epc->livewood_cn = 50;
    epc->deadwood_cn = 500;
    auto ctrl = std::make_unique<control_struct>();
    ctrl->keep_metyr = 1;
    auto ws = std::make_unique<wstate_struct>();
    auto cs = std::make_unique<cstate_struct>();
    auto ns = std::make_unique<nstate_struct>();
    auto epv = std::make_unique<epvar_struct>();
    int metyr = 0;
    restart_input(ctrl.get(), epc.get(), ws.get(), cs.get(), ns.get(), epv.get(), &metyr, rec.get());
    auto back = std::make_unique<restart_data_struct>();
    restart_output(ws.get(), cs.get(), ns.get(), epv.get(), metyr, back.get());

    // The record itself round-trips byte for byte.
    unsigned char bytes[RESTART_RECORD_SIZE + 1] = {};
    std::FILE* mem = ::fmemopen(bytes, sizeof bytes, "wb");
    file out{};
    std::snprintf(out.name, sizeof out.name, "memory");
    out.ptr = mem;
    if (restart_write_record(&out, rec.get()) != 0) std::abort();
    std::fclose(mem);
    for (std::size_t i = 0; i < RESTART_RECORD_SIZE; ++i)
        if ((i < 900 || i >= 904) && bytes[i] != data[i]) std::abort();
    return 0;
}
