#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLabel placeholder(QStringLiteral("QM-7T Data Logger"));
    placeholder.show();
    return app.exec();
}
