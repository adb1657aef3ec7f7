// gempaint: the game.
#include "app/common/game_app.h"

int main(int argc, char** argv) {
  return gp::app::RunGameMain(argc, argv);
}
