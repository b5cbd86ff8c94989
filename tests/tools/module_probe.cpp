#include "module_probe.h"

#include <sstream>

openmpt::module loadModule(const std::vector<uint8_t>& bytes) {
    std::ostringstream log;
    return openmpt::module(bytes, log);
}

bool loopsToStart(openmpt::module& module) {
    constexpr int32_t kRate = 8000;
    constexpr size_t kChunk = 80;  // 10 ms
    module.set_repeat_count(-1);
    module.set_position_seconds(module.get_duration_seconds() - 1.0);
    std::vector<float> mono(kChunk);
    if (module.read(kRate, kChunk, mono.data()) == 0) return false;
    const int32_t endOrder = module.get_current_order();
    for (int chunk = 0; chunk < 300 && endOrder != 0; ++chunk) {
        if (module.read(kRate, kChunk, mono.data()) == 0) return false;
        if (module.get_current_order() == 0) return module.get_current_row() < 4;
    }
    return false;
}
