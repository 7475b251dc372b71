// Another program's data for the end-to-end tests: offers the given MIME
// entries on the clipboard, or drags them from a small window of its own
// when the pointer presses in it, as a file manager or a browser would.
//
//   outside_data_source clipboard TYPE=FILE...   owns the clipboard until another program takes it
//   outside_data_source drag TYPE=FILE...        a window titled "outside source" to drag from
//
// Each FILE holds the bytes of its entry. Ends after two minutes at most.
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

#include <cstdio>

namespace {

QMimeData* readEntries(int argc, char** argv)
{
    auto* data = new QMimeData;
    for (int i = 2; i < argc; ++i) {
        const QString entry = QString::fromLocal8Bit(argv[i]);
        const int equals = entry.indexOf('=');
        QFile file(entry.mid(equals + 1));
        if (equals <= 0 || !file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            delete data;
            return nullptr;
        }
        data->setData(entry.left(equals), file.readAll());
    }
    return data;
}

class DragSource : public QLabel
{
public:
    DragSource(int argc, char** argv) : QLabel(QStringLiteral("drag from here")), m_argc(argc), m_argv(argv)
    {
        setWindowTitle(QStringLiteral("outside source"));
        setAlignment(Qt::AlignCenter);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        QMimeData* data = readEntries(m_argc, m_argv);
        if (!data)
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("dropped %d\n", int(done));
        std::fflush(stdout);
    }

private:
    int m_argc;
    char** m_argv;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3)
        return 2;
    QTimer::singleShot(120000, &app, &QApplication::quit);
    const QString mode = QString::fromLatin1(argv[1]);
    if (mode == QLatin1String("clipboard")) {
        QMimeData* data = readEntries(argc, argv);
        if (!data)
            return 1;
        QClipboard* clipboard = QApplication::clipboard();
        clipboard->setMimeData(data, QClipboard::Clipboard);
        QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard, &app] {
            if (!clipboard->ownsClipboard())
                app.quit();
        });
        std::printf("offered\n");
        std::fflush(stdout);
        return app.exec();
    }
    if (mode != QLatin1String("drag"))
        return 2;
    DragSource source(argc, argv);
    source.setGeometry(1000, 700, 200, 150);
    source.show();
    return app.exec();
}
