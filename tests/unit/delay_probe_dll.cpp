/*
 * Keeps the arguments of the latest probe call as doubles in one shared buffer, which the next
 * call overwrites and probe_received copies out.
 */
#include "delay_probe.h"

#include <initializer_list>

namespace {
double received[6];
int received_count = 0;

void keep(std::initializer_list<double> args) {
  // Starting again at zero drops the previous call's arguments; a list may hold at most six
  // values.
  received_count = 0;
  for (double arg : args) received[received_count++] = arg;
}
}  // namespace

void probe_floats(float a, float b, float c, float d) { keep({a, b, c, d}); }
void probe_doubles(double a, double b, double c, double d) { keep({a, b, c, d}); }
void probe_mixed(int a, float b, int c, double d) { keep({double(a), b, double(c), d}); }
void probe_six(double a, int b, float c, long long d, float e, double f) {
  keep({a, double(b), c, double(d), e, f});
}
void probe_after_throw(float a, double b) { keep({a, b}); }

int probe_received(double* out) {
  for (int i = 0; i < received_count; ++i) out[i] = received[i];
  return received_count;
}
