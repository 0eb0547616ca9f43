#include "ui/DocumentPdf.h"

#include "base/TextFile.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <functional>
#include <numeric>

namespace {
// Everything is laid out in tenths of a typographic point on an A4 page, whatever the
// device: page breaks are the same on paper, in the PDF and in the preview.
constexpr qreal kPageWidth = 5953;   // 210 mm
constexpr qreal kPageHeight = 8419;  // 297 mm
constexpr qreal kMargin = 482;       // 17 mm
constexpr qreal kFooterHeight = 300;
constexpr qreal kCellPadding = 40;
constexpr qreal kSignatureWidth = 2835;   // 100 mm
constexpr qreal kSignatureHeight = 1134;  // 40 mm
constexpr int kPdfResolution = 600;

QString Text(const std::string& latin1) { return QString::fromLatin1(latin1.data(), qsizetype(latin1.size())); }

QFont DocumentFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    // No ligatures: "fi" stays two letters, so that searching and copying the text finds words.
    font.setStyleStrategy(QFont::PreferNoShaping);
    font.setPixelSize(int(points * 10));
    font.setBold(bold);
    return font;
}

QFont TitleFont() { return DocumentFont(20, true); }
QFont HeadingFont() { return DocumentFont(14, true); }
QFont BodyFont() { return DocumentFont(11); }
QFont BoldFont() { return DocumentFont(11, true); }
QFont FooterFont() { return DocumentFont(9); }

qreal LineHeight(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }

// Where each page's painter comes from: a new page of a device, or a new image.
using PageStart = std::function<QPainter*(int pageIndex)>;

// Walks the document from top to bottom, breaking pages where the next piece does not fit.
// Without a page start it only counts the pages.
class DocumentWalk {
public:
    DocumentWalk(const Document& document, const QImage& signature, int pageCount, PageStart pageStart)
        : document_(document), signature_(signature), pageCount_(pageCount), pageStart_(std::move(pageStart)) {}

    int Run() {
        StartPage();
        Header();
        for (const DocumentSection& section : document_.sections) Section(section);
        if (document_.signature) Signature(*document_.signature);
        return page_ + 1;
    }

private:
    static constexpr qreal kLeft = kMargin;
    static constexpr qreal kWidth = kPageWidth - 2 * kMargin;
    static constexpr qreal kBottom = kPageHeight - kMargin - kFooterHeight;

    void StartPage() {
        ++page_;
        y_ = kMargin;
        painter_ = pageStart_ ? pageStart_(page_) : nullptr;
        Footer();
    }

    // Starts a new page unless the height still fits on this one; true when it did.
    bool Need(qreal height) {
        if (y_ + height <= kBottom || y_ == kMargin) return false;
        StartPage();
        return true;
    }

    void Draw(const QRectF& rect, int flags, const QString& text, const QFont& font) {
        if (!painter_) return;
        painter_->setPen(Qt::black);
        painter_->setFont(font);
        painter_->drawText(rect, flags, text);
    }

    void Rule(qreal y, qreal weight) {
        if (!painter_) return;
        painter_->setPen(QPen(Qt::black, weight));
        painter_->drawLine(QPointF(kLeft, y), QPointF(kLeft + kWidth, y));
    }

    void Footer() {
        const qreal top = kPageHeight - kMargin - kFooterHeight + 120;
        Rule(top, 5);
        const QString pages = QString("%1/%2").arg(page_ + 1).arg(pageCount_);
        const qreal pagesWidth = QFontMetricsF(FooterFont()).horizontalAdvance(pages) + kCellPadding;
        const QString footer =
            QFontMetricsF(FooterFont()).elidedText(Text(document_.footer), Qt::ElideRight, kWidth - pagesWidth);
        const QRectF line(kLeft, top + 40, kWidth, LineHeight(FooterFont()));
        Draw(line, Qt::AlignLeft | Qt::AlignTop, footer, FooterFont());
        Draw(line, Qt::AlignRight | Qt::AlignTop, pages, FooterFont());
    }

    // The title and the lines under it on the left, the letterhead on the right.
    void Header() {
        qreal left = y_;
        Draw(QRectF(kLeft, left, kWidth, LineHeight(TitleFont())), Qt::AlignLeft, Text(document_.title), TitleFont());
        left += LineHeight(TitleFont()) + 80;
        for (const std::string& line : document_.headerLines) {
            Draw(QRectF(kLeft, left, kWidth * 0.6, LineHeight(BodyFont())), Qt::AlignLeft, Text(line), BodyFont());
            left += LineHeight(BodyFont());
        }
        qreal right = y_;
        for (size_t i = 0; i < document_.letterhead.size(); ++i) {
            const QFont font = i == 0 ? HeadingFont() : BodyFont();
            Draw(QRectF(kLeft + kWidth * 0.4, right, kWidth * 0.6, LineHeight(font)), Qt::AlignRight,
                 Text(document_.letterhead[i]), font);
            right += LineHeight(font);
        }
        y_ = std::max(left, right) + 160;
    }

    std::vector<QRectF> Cells(const DocumentSection& section) const {
        const int shares = std::accumulate(section.columns.begin(), section.columns.end(), 0,
                                           [](int sum, const DocumentColumn& c) { return sum + std::max(c.width, 1); });
        std::vector<QRectF> cells;
        qreal x = kLeft;
        for (const DocumentColumn& column : section.columns) {
            const qreal width = kWidth * std::max(column.width, 1) / shares;
            cells.emplace_back(x + kCellPadding, 0, width - 2 * kCellPadding, 0);
            x += width;
        }
        return cells;
    }

    static constexpr int kCellFlags = Qt::AlignTop | Qt::TextWordWrap;

    int Alignment(const DocumentColumn& column) const { return column.alignRight ? Qt::AlignRight : Qt::AlignLeft; }

    // A row is as high as its highest wrapped cell.
    qreal RowHeight(const std::vector<std::string>& row, const std::vector<QRectF>& cells, const QFont& font) const {
        QFontMetricsF metrics(font);
        qreal height = LineHeight(font);
        for (size_t i = 0; i < std::min(row.size(), cells.size()); ++i) {
            const QRectF room(0, 0, cells[i].width(), 1e6);
            height = std::max(height, metrics.boundingRect(room, kCellFlags, Text(row[i])).height());
        }
        return height + kCellPadding;
    }

    void Row(const DocumentSection& section, const std::vector<std::string>& row, const std::vector<QRectF>& cells,
             const QFont& font, qreal height) {
        for (size_t i = 0; i < std::min(row.size(), cells.size()); ++i) {
            const QRectF cell(cells[i].x(), y_ + kCellPadding / 2, cells[i].width(), height);
            Draw(cell, kCellFlags | Alignment(section.columns[i]), Text(row[i]), font);
        }
        y_ += height;
    }

    std::vector<std::string> ColumnTitles(const DocumentSection& section) const {
        std::vector<std::string> titles;
        for (const DocumentColumn& column : section.columns) titles.push_back(column.title);
        return titles;
    }

    void ColumnHeader(const DocumentSection& section, const std::vector<QRectF>& cells) {
        const std::vector<std::string> titles = ColumnTitles(section);
        Row(section, titles, cells, BoldFont(), RowHeight(titles, cells, BoldFont()));
        Rule(y_, 4);
    }

    void Section(const DocumentSection& section) {
        const std::vector<QRectF> cells = Cells(section);
        const bool table = !section.columns.empty();
        const std::vector<std::string> titles = ColumnTitles(section);
        // The heading never stands alone at the foot of a page: it goes with the column
        // titles and the first row.
        qreal opening = LineHeight(HeadingFont()) + 60;
        if (table) opening += RowHeight(titles, cells, BoldFont());
        if (table && !section.rows.empty()) opening += RowHeight(section.rows.front(), cells, BodyFont());
        Need(opening);
        Draw(QRectF(kLeft, y_, kWidth, LineHeight(HeadingFont())), Qt::AlignLeft, Text(section.title), HeadingFont());
        y_ += LineHeight(HeadingFont()) + 60;
        if (table) ColumnHeader(section, cells);
        for (const std::vector<std::string>& row : section.rows) {
            const qreal height = RowHeight(row, cells, BodyFont());
            if (Need(height) && table) ColumnHeader(section, cells);
            Row(section, row, cells, BodyFont(), height);
        }
        if (table && !section.totals.empty()) Rule(y_, 4);
        for (const std::string& total : section.totals) {
            Need(LineHeight(BoldFont()));
            Draw(QRectF(kLeft + kCellPadding, y_ + kCellPadding / 2, kWidth - 2 * kCellPadding, LineHeight(BoldFont())),
                 Qt::AlignLeft, Text(total), BoldFont());
            y_ += LineHeight(BoldFont()) + kCellPadding;
        }
        y_ += 200;
    }

    void Signature(const DocumentSignature& signature) {
        const qreal body = LineHeight(BodyFont());
        Need(body + kSignatureHeight + 2 * body + 80);
        Draw(QRectF(kLeft, y_, kWidth, body), Qt::AlignLeft, Text(signature.caption), BodyFont());
        y_ += body + 40;
        const QRectF box(kLeft, y_, kSignatureWidth, kSignatureHeight);
        if (painter_) {
            painter_->setPen(QPen(Qt::gray, 4));
            painter_->drawRect(box);
        }
        if (signature_.isNull()) {
            QFont italic = BodyFont();
            italic.setItalic(true);
            Draw(box, Qt::AlignCenter, Text(signature.unsignedText), italic);
        } else if (painter_) {
            QSizeF size = QSizeF(signature_.size()).scaled(box.size() - QSizeF(40, 40), Qt::KeepAspectRatio);
            const QRectF place(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
            painter_->setRenderHint(QPainter::SmoothPixmapTransform);
            painter_->drawImage(place, signature_);
        }
        y_ += kSignatureHeight + 40;
        Draw(QRectF(kLeft, y_, kWidth, body), Qt::AlignLeft, Text(signature.nameLine), BodyFont());
        y_ += body;
    }

    const Document& document_;
    const QImage& signature_;
    const int pageCount_;
    PageStart pageStart_;
    QPainter* painter_ = nullptr;
    int page_ = -1;
    qreal y_ = kMargin;
};

int PageCount(const Document& document) { return DocumentWalk(document, QImage(), 0, nullptr).Run(); }

// Maps the page's tenths of a point onto the painter's whole device page.
void ShowWholePage(QPainter& painter, const QRect& devicePage) {
    painter.setViewport(devicePage);
    painter.setWindow(QRect(0, 0, int(kPageWidth), int(kPageHeight)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}
}  // namespace

bool DrawDocument(QPagedPaintDevice& device, const Document& document, const QImage& signature) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect page(0, 0, device.width(), device.height());
    DocumentWalk(document, signature, PageCount(document), [&](int index) {
        if (index > 0) device.newPage();
        ShowWholePage(painter, page);
        return &painter;
    }).Run();
    return painter.end();
}

QByteArray DocumentPdf(const Document& document, const QImage& signature) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setTitle(Text(document.title));
        writer.setCreator(QStringLiteral("ZIVOSales"));
        DrawDocument(writer, document, signature);
    }
    return bytes;
}

std::vector<QImage> DocumentPages(const Document& document, const QImage& signature, int pageWidth) {
    const QSize size(pageWidth, qRound(pageWidth * kPageHeight / kPageWidth));
    std::vector<QImage> pages;
    QPainter painter;
    DocumentWalk(document, signature, PageCount(document), [&](int) {
        if (painter.isActive()) painter.end();
        pages.emplace_back(size, QImage::Format_RGB32);
        pages.back().fill(Qt::white);
        painter.begin(&pages.back());
        ShowWholePage(painter, QRect(QPoint(), size));
        return &painter;
    }).Run();
    if (painter.isActive()) painter.end();
    return pages;
}

void SaveFileAtomically(const std::string& path, const QByteArray& bytes) {
    WriteFileBytes(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

void SaveDocumentPdf(const std::string& path, const Document& document, const QImage& signature) {
    SaveFileAtomically(path, DocumentPdf(document, signature));
}

bool PrintDocument(const Document& document, const QImage& signature, const std::string& jobName) {
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull()) return false;
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(Text(jobName));
    return DrawDocument(printer, document, signature);
}

bool PdfHoldsSignature(const std::string& path) {
    if (!FileExists(path)) return false;
    // The picture's object dictionary is plain text, also when its data is packed.
    const std::string bytes = ReadFileBytes(path);
    return bytes.find("/Subtype /Image") != std::string::npos || bytes.find("/Subtype/Image") != std::string::npos;
}
