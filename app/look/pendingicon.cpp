/*
 * Starts decoding an image file on another thread and at once returns an icon whose engine holds
 * the future result. Each drawing or size call goes through Read(), which blocks until the image
 * is there, turns it into a pixmap icon on the first call and answers from that icon afterwards.
 */
#include "app/look/pendingicon.h"

#include <QIconEngine>
#include <QImage>
#include <QPixmap>
#include <future>
#include <utility>

namespace {

class TPendingIconEngine final : public QIconEngine {
public:
    explicit TPendingIconEngine(std::shared_future<QImage> image) : Image(std::move(image)) {}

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
    QString key() const override { return QStringLiteral("TPendingIconEngine"); }
    // The copy shares the same future, so cloning neither reads the file again nor waits for it.
    QIconEngine* clone() const override { return new TPendingIconEngine(*this); }

private:
    // The icon of the image, made on this thread (pixmaps belong to the
    // application's), once the reading is done.
    const QIcon& Read()
    {
        if (!Made) {
            const QImage image = Image.get();
            if (!image.isNull()) Icon = QIcon(QPixmap::fromImage(image));
            // Set for a null image too: a file that could not be read leaves an empty icon and is
            // not tried again.
            Made = true;
        }
        return Icon;
    }

    std::shared_future<QImage> Image;
    QIcon Icon;
    bool Made = false;
};

}  // namespace

QIcon PendingIcon(const QString& fileName)
{
    // The launch policy is explicit because a deferred task would run only inside get(), on the
    // drawing thread.
    return QIcon(
        new TPendingIconEngine(std::async(std::launch::async, [fileName] { return QImage(fileName); })));
}
