// fuzz/alvo_fuzz.h — what every fuzz target of outside input provides: the libFuzzer entry
// point and the seed inputs its corpus starts from (written by the replay program, so the
// corpus is made, not copied from elsewhere).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

std::vector<std::string> SementesDoAlvo();
