// OpenAL's extension declarations for the browser build: emscripten's al.h and alc.h leave out
// the calling-convention macros that OpenAL Soft's extension header uses.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#ifndef AL_APIENTRY
#define AL_APIENTRY
#endif
#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif
#ifndef AL_API
#define AL_API extern
#endif
#ifndef ALC_API
#define ALC_API extern
#endif

#include_next <AL/alext.h>
