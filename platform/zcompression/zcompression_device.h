#ifndef ORVEL_PLATFORM_ZCOMPRESSION_ZCOMPRESSION_DEVICE_H
#define ORVEL_PLATFORM_ZCOMPRESSION_ZCOMPRESSION_DEVICE_H

#include <QIODevice>

#include <memory>

class ZCompressionDevicePrivate;

// A sequential device that decompresses what it reads from another device, or compresses what
// is written to it, with zlib. GZip handles gzip files (several members in a row included);
// Deflate handles zlib streams and, as sent by some servers, raw deflate data without the zlib
// header. A device of type None fails to open.
//
// Reading stops with an error (errorString() says which) at corrupt or truncated data; what was
// decompressed before stays readable.
class ZCompressionDevice : public QIODevice {
    Q_OBJECT
public:
    enum CompressionType { GZip = 0, Deflate = 1, None = 2 };

    // The device is not taken over unless autoDeleteInputDevice is set. When it is not open yet,
    // the compression device opens it in the same mode and closes it again on close().
    ZCompressionDevice(QIODevice* inputDevice, bool autoDeleteInputDevice, CompressionType type);
    ZCompressionDevice(const QString& fileName, CompressionType type);
    ~ZCompressionDevice() override;

    CompressionType compressionType() const;
    // GZip for the gzip MIME types (and types derived from them), Deflate for the zlib and
    // deflate ones, None for anything else.
    static CompressionType compressionTypeForMimeType(const QString& mimeType);

    // How hard writing compresses, from 0 (stored, not compressed) and 1 (fastest) to 9 (smallest),
    // -1 for zlib's default; read when the device is opened for writing.
    void setCompressionLevel(int level);

    // Read-only or write-only; read-write and append are refused.
    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return true; }
    bool atEnd() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    std::unique_ptr<ZCompressionDevicePrivate> d;
};

#endif
