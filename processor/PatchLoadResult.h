#pragma once

// Outcome of loading a patch document; the codes are fixed because callers store and compare them.
enum class PatchLoadResult
{
    NotAPatch = 0,
    PresetLoaded = 1,
    WrongDevice = 2,
    NewerVersion = 4,
    BankLoaded = 5
};
