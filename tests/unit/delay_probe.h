// A DLL of the tests' own that the delay-load tests reach only through a delay-import library:
// each function keeps the arguments it was given, for probe_received to hand back.
#pragma once

#ifdef ZEL_DELAY_PROBE_DLL
#define ZEL_PROBE_API extern "C" __declspec(dllexport)
#else
#define ZEL_PROBE_API extern "C" __declspec(dllimport)
#endif

ZEL_PROBE_API void probe_floats(float a, float b, float c, float d);
ZEL_PROBE_API void probe_doubles(double a, double b, double c, double d);
ZEL_PROBE_API void probe_mixed(int a, float b, int c, double d);
// The fifth and sixth arguments go on the stack.
ZEL_PROBE_API void probe_six(double a, int b, float c, long long d, float e, double f);
ZEL_PROBE_API void probe_after_throw(float a, double b);
// Copies the arguments of the last probe call to out (room for six) and returns their count.
ZEL_PROBE_API int probe_received(double* out);
