#pragma once
// How long the process has run: wall time since the program was loaded (its static
// objects were made, after the shared libraries) and the CPU time of all its threads
// since it began. For timing the start-up.

namespace gp::app {

struct StartupClock {
  struct Reading {
    double wallMs = 0.0;
    double cpuMs = 0.0;
  };
  static Reading Read();
};

}  // namespace gp::app
