/*
 * Gives out icons that all draw on one shared reading of an image file, done either on a separate
 * thread or at the first use, whichever comes first. An icon's engine asks the shared reading for
 * the image, which waits for the thread if one was started, and then keeps its own pixmap icon
 * made from it.
 */
#include "app/look/programicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPixmap>
#include <future>
#include <utility>

// Touched only on the application's thread; the reading aside has its own
// copy of the name.
struct TProgramIcon::TReading {
    QString FileName;
    std::future<QImage> Aside;
    // True once the file is being read or has been read, by either way; ReadAside then does
    // nothing.
    bool Started = false;
    bool Have = false;
    QImage Image;

    const QImage& Read()
    {
        if (!Have) {
            // A std::future gives its result only once, so the image is kept and Have guards
            // against a second get().
            Image = Started ? Aside.get() : QImage(FileName);
            // Started is set here as well, so that a ReadAside coming after a direct reading does
            // not read the file again.
            Started = Have = true;
        }
        return Image;
    }
};

namespace {

// Stands for the icon until it is first drawn or asked its sizes, and then
// for the icon of the image read.
class TReadingIconEngine final : public QIconEngine {
public:
    explicit TReadingIconEngine(std::shared_ptr<TProgramIcon::TReading> reading) : Reading(std::move(reading))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Read().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Read().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Read().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Read().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Read().availableSizes(mode, state);
    }
    bool isNull() override { return Read().isNull(); }
    QString key() const override { return QStringLiteral("TReadingIconEngine"); }
    QIconEngine* clone() const override { return new TReadingIconEngine(*this); }

private:
    // Made on the application's thread, where pixmaps belong.
    const QIcon& Read()
    {
        if (!Done) {
            const QImage& image = Reading->Read();
            if (!image.isNull()) Made = QIcon(QPixmap::fromImage(image));
            // An unreadable file also counts as done, and the icon stays null.
            Done = true;
        }
        return Made;
    }

    // Shared ownership lets an icon still be drawn after the TProgramIcon that gave it out is
    // gone.
    std::shared_ptr<TProgramIcon::TReading> Reading;
    QIcon Made;
    bool Done = false;
};

}  // namespace

TProgramIcon::TProgramIcon(const QString& fileName) : Reading(std::make_shared<TReading>())
{
    Reading->FileName = fileName;
}

TProgramIcon::~TProgramIcon() = default;

QIcon TProgramIcon::Icon() const { return QIcon(new TReadingIconEngine(Reading)); }

void TProgramIcon::ReadAside()
{
    if (Reading->Started) return;
    Reading->Started = true;
    // The name is captured by value, so the thread never touches the shared TReading.
    Reading->Aside =
        std::async(std::launch::async, [fileName = Reading->FileName] { return QImage(fileName); });
}
