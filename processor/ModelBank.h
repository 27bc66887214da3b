#pragma once

#include "dsp/models/BossCompressor.h"
#include "dsp/models/DODCompressor.h"
#include "dsp/models/OS2Compressor.h"

// The processor's three compressor models. The processor holds them through a pointer and only its
// own sources include this header, so a change to a circuit recompiles the processor and not every
// editor, dialog and tool that includes the processor's header.
struct ModelBank
{
    BossCompressor vca;
    OS2Compressor fet;
    DODCompressor opto;
};
