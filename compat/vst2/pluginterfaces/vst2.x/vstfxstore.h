// FXP/FXB chunk layouts of VST 2.4 program and bank files, as publicly documented.
// The VST3 wrapper reads and writes its state in this form so that the VST3 plug-in
// can take the place of a VST 2.4 one in a host's project. Included inside a namespace.
#pragma once

typedef int VstInt32;

// Our own four-character constant: the VST3 SDK's CCONST, when it comes first, names a type
// that is not visible inside the namespace this header is included in.
#define VANTREL_FXSTORE_FOURCC(a, b, c, d) \
    ((((VstInt32) a) << 24) | (((VstInt32) b) << 16) | (((VstInt32) c) << 8) | (((VstInt32) d) << 0))

enum
{
    cMagic           = VANTREL_FXSTORE_FOURCC ('C', 'c', 'n', 'K'), // every chunk starts with this
    fMagic           = VANTREL_FXSTORE_FOURCC ('F', 'x', 'C', 'k'), // program of parameter values
    bankMagic        = VANTREL_FXSTORE_FOURCC ('F', 'x', 'B', 'k'), // bank of parameter-value programs
    chunkPresetMagic = VANTREL_FXSTORE_FOURCC ('F', 'P', 'C', 'h'), // program with an opaque chunk
    chunkBankMagic   = VANTREL_FXSTORE_FOURCC ('F', 'B', 'C', 'h')  // bank with an opaque chunk
};

// Multi-byte fields are stored big-endian.
struct fxProgram
{
    VstInt32 chunkMagic; // 'CcnK'
    VstInt32 byteSize;   // size of this chunk without chunkMagic and byteSize
    VstInt32 fxMagic;    // 'FxCk' or 'FPCh'
    VstInt32 version;    // 1
    VstInt32 fxID;       // plug-in unique ID
    VstInt32 fxVersion;  // plug-in version
    VstInt32 numParams;
    char prgName[28];

    union
    {
        float params[1]; // numParams values
        struct
        {
            VstInt32 size;
            char chunk[1];
        } data;
    } content;
};

struct fxBank
{
    VstInt32 chunkMagic; // 'CcnK'
    VstInt32 byteSize;   // size of this chunk without chunkMagic and byteSize
    VstInt32 fxMagic;    // 'FxBk' or 'FBCh'
    VstInt32 version;    // 1 or 2
    VstInt32 fxID;       // plug-in unique ID
    VstInt32 fxVersion;  // plug-in version
    VstInt32 numPrograms;
    VstInt32 currentProgram; // version 2 only
    char future[124];

    union
    {
        fxProgram programs[1];
        struct
        {
            VstInt32 size;
            char chunk[1]; // the opaque bank chunk starts at byte 160
        } data;
    } content;
};
