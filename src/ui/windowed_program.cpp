// `kindrex` without a command: the windowed program in the terminal.
#include "ui/windowed_program.h"

#include "ui/finalcut.h"

namespace kindrex {

int RunWindowedProgram(int argc, char* argv[], const std::filesystem::path& dir) {
  (void)dir;
  finalcut::FApplication app(argc, argv);
  finalcut::FDialog dialog(&app);
  dialog.setText("Kindrex 2.0");
  dialog.setGeometry(finalcut::FPoint{1, 1}, finalcut::FSize{80, 24});
  finalcut::FWidget::setMainWidget(&dialog);
  dialog.show();
  return app.exec();
}

}  // namespace kindrex
