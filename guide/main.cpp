// Pellora, the setup guide.
#include "guide/PelloraApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    return CPelloraApp().Run();
}
