// rvfit: the radial-velocity curve fitting program. Reads no command line, files or settings.

#include "look.h"
#include "unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The layout is fixed in pixels at 96 dpi: no scaling by the screen's resolution.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication application(argc, argv);
    rvfit::ApplyLook(application);

    rvfit::TForm1 Form1;
    Form1.showMaximized();
    return QApplication::exec();
}
