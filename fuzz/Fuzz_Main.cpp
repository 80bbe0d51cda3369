// The libFuzzer entry of one target; TESSERA_FUZZ_RUN names its function.
#include "Fuzz_Targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TESSERA_FUZZ_RUN(data, size);
    return 0;
}
