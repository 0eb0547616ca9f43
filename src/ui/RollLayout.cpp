/*
 * Lays a Document out once, when the RollLayout is constructed, as Items of Pieces measured in
 * tenths of a point, then hands them to a PDF writer page by page. The constructor builds the
 * items in reading order: header, sections, signature, footer. Pages() groups them greedily under
 * kLongestPage, PageHeight() sizes each page to exactly its items, and Draw() paints one page from
 * the top down. RollPdf ties these together and sets each page's own layout before starting that
 * page.
 */
#include "ui/RollLayout.h"

#include "ui/DocumentFont.h"
#include "ui/PdfBytes.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {
// Laid out in tenths of a point, as the A4 layout is.
constexpr qreal kTenthsPerMm = 720 / 25.4;
// 3 mm is 3 × 720 / 25.4 ≈ 85 tenths, so each page has about 8.5 pt of blank paper above and below
// its content.
constexpr qreal kTopAndBottom = 3 * kTenthsPerMm;  // where the printer feeds and cuts
// The tallest page a PDF viewer or printer driver is sure to take: 200 inches.
constexpr qreal kLongestPage = 144000;
constexpr qreal kLineGap = 30;      // between two lines of a table
constexpr qreal kSectionGap = 120;  // before each heading, the signature and the footer

// One piece of the column, laid out once: wrapped text, a rule, or the signature's box.
struct Piece {
    // Shared, so that copying a Piece reuses one finished layout instead of laying the text out
    // again; Section copies pieces when it puts its heading in front of the first line. It is null
    // for rules, gaps and a signed box.
    std::shared_ptr<QTextLayout> text;
    qreal height = 0;  // with the space under it
    bool rule = false;
    bool signatureBox = false;
};

// Pieces that stay together on a page: a table's line, a heading with the line under it.
struct Item {
    std::vector<Piece> pieces;
    qreal Height() const {
        return std::accumulate(pieces.begin(), pieces.end(), qreal(0),
                               [](qreal sum, const Piece& piece) { return sum + piece.height; });
    }
};

// The description is the widest column; the other columns go under it as "title value".
size_t DescriptionColumn(const DocumentSection& section) {
    // On a tie the first widest column wins; with no columns the result is 0.
    const auto widest =
        std::max_element(section.columns.begin(), section.columns.end(),
                         [](const DocumentColumn& a, const DocumentColumn& b) { return a.width < b.width; });
    return size_t(widest - section.columns.begin());
}

class RollLayout {
public:
    // Example: on an 80 mm roll pageWidth_ is about 2268 tenths; if the printable width is 72 mm,
    // width_ is about 2041 and left_ about 113, so the column is centred between equal side
    // strips.
    RollLayout(const Document& document, const QImage& signature, const Paper& paper)
        : signature_(signature),
          pageWidth_(paper.rollWidthMm * kTenthsPerMm),
          width_(paper.PrintableWidthMm() * kTenthsPerMm),
          left_((pageWidth_ - width_) / 2),
          body_(paper.BodyPoints()) {
        Header(document);
        for (const DocumentSection& section : document.sections) Section(section);
        if (document.signature) Signature(*document.signature);
        if (!document.footer.empty()) Footer(document.footer);
    }

    qreal PageWidth() const { return pageWidth_; }

    // The items of each page, each page as long as its items.
    std::vector<std::vector<const Item*>> Pages() const {
        std::vector<std::vector<const Item*>> pages(1);
        qreal height = 0;
        for (const Item& item : items_) {
            // Pages break only between items. The non-empty check puts an item taller than the
            // limit on a page of its own instead of leaving an empty page before it. With no
            // items, the result is a single empty page.
            if (height + item.Height() > kLongestPage - 2 * kTopAndBottom && !pages.back().empty()) {
                pages.emplace_back();
                height = 0;
            }
            pages.back().push_back(&item);
            height += item.Height();
        }
        return pages;
    }

    static qreal PageHeight(const std::vector<const Item*>& page) {
        qreal height = 2 * kTopAndBottom;
        for (const Item* item : page) height += item->Height();
        return height;
    }

    void Draw(QPainter& painter, const std::vector<const Item*>& page) const {
        qreal y = kTopAndBottom;
        for (const Item* item : page)
            for (const Piece& piece : item->pieces) {
                DrawPiece(painter, piece, y);
                y += piece.height;
            }
    }

private:
    QFont Body(bool bold = false) const { return DocumentFont(body_, bold); }

    Piece Text(const std::string& latin1, const QFont& font, qreal spaceAfter,
               Qt::Alignment alignment = Qt::AlignLeft) const {
        auto layout = std::make_shared<QTextLayout>(DocumentText(latin1), font);
        QTextOption option(alignment);
        // A batch code longer than the column breaks where it must, not off the paper's edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout->setTextOption(option);
        // Without the cache QTextLayout drops most of its layout data at endLayout(), and this
        // layout is only drawn later, from Draw.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        qreal height = 0;
        // Each line takes the full column width, so an alignment such as AlignHCenter centres the
        // text within the column. Lines are stacked from 0 at their own heights, and the piece's
        // height is their sum plus spaceAfter.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(width_);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout->endLayout();
        return Piece{layout, height + spaceAfter};
    }

    void Add(std::vector<Piece> pieces) { items_.push_back(Item{std::move(pieces)}); }

    void Header(const Document& document) {
        std::vector<Piece> pieces;
        if (!document.mark.empty())
            pieces.push_back(Text(document.mark, DocumentFont(body_ + 4, true), 60, Qt::AlignHCenter));
        pieces.push_back(Text(document.title, DocumentFont(body_ + 3, true), 60));
        for (size_t i = 0; i < document.letterhead.size(); ++i)
            pieces.push_back(Text(document.letterhead[i], Body(i == 0), 0));
        // The 60 tenths of space go under the last letterhead line only, setting the letterhead
        // apart from the header lines; only the first letterhead line is bold.
        if (!document.letterhead.empty()) pieces.back().height += 60;
        for (const std::string& line : document.headerLines) pieces.push_back(Text(line, Body(), 0));
        Add(std::move(pieces));
    }

    Piece Rule(qreal spaceAfter) const { return Piece{nullptr, 10 + spaceAfter, true}; }

    std::vector<Piece> Line(const DocumentSection& section, const std::vector<std::string>& row,
                            size_t description) const {
        std::vector<Piece> pieces;
        std::string details;
        for (size_t i = 0; i < std::min(row.size(), section.columns.size()); ++i) {
            if (i == description || row[i].empty()) continue;
            // Example: with the columns Aantal, Omschrijving (the widest) and Batchcode and the
            // row 3, Melk, L12, Melk is printed in bold and the details read "Aantal 3   Batchcode
            // L12". Empty values are left out, and so are values beyond the shorter of the row and
            // the columns.
            details += (details.empty() ? "" : "   ") + section.columns[i].title + " " + row[i];
        }
        if (description < row.size())
            pieces.push_back(Text(row[description], Body(true), details.empty() ? kLineGap : 0));
        if (!details.empty()) pieces.push_back(Text(details, Body(), kLineGap));
        return pieces;
    }

    void Section(const DocumentSection& section) {
        // The opening is a section gap, the title one size above the body, and a rule. It is held
        // back so that it joins the item of the first row; a section with no rows gets it as an
        // item of its own.
        std::vector<Piece> opening{Piece{nullptr, kSectionGap}, Text(section.title, DocumentFont(body_ + 1, true), 20),
                                   Rule(40)};
        const size_t description = DescriptionColumn(section);
        for (const std::vector<std::string>& row : section.rows) {
            std::vector<Piece> line = Line(section, row, description);
            // The heading never stands alone at a page's end: it goes with the first line.
            if (!opening.empty()) line.insert(line.begin(), opening.begin(), opening.end());
            opening.clear();
            Add(std::move(line));
        }
        if (!opening.empty()) Add(std::move(opening));
        std::vector<Piece> totals;
        // The rule above the totals appears only when the section has columns. All the totals form
        // one item, each total a bold line with 20 tenths under it.
        if (!section.columns.empty() && !section.totals.empty()) totals.push_back(Rule(20));
        for (const std::string& total : section.totals) totals.push_back(Text(total, Body(true), 20));
        if (!totals.empty()) Add(std::move(totals));
    }

    void Signature(const DocumentSignature& signature) {
        // The box is 40% of the column width tall, plus 40 tenths of space under it that DrawPiece
        // leaves out of the drawn rectangle. Without a signature image, the box shows unsignedText
        // instead.
        Piece box{nullptr, width_ * 0.4 + 40, false, true};
        if (signature_.isNull()) box.text = Text(signature.unsignedText, Body(), 0, Qt::AlignHCenter).text;
        Add({Piece{nullptr, kSectionGap}, Text(signature.caption, Body(), 40), box,
             Text(signature.nameLine, Body(), 0)});
    }

    void Footer(const std::string& footer) { Add({Piece{nullptr, kSectionGap}, Rule(20), Text(footer, Body(), 0)}); }

    void DrawPiece(QPainter& painter, const Piece& piece, qreal y) const {
        if (piece.rule) {
            painter.setPen(QPen(Qt::black, 5));
            painter.drawLine(QPointF(left_, y + 5), QPointF(left_ + width_, y + 5));
        } else if (piece.signatureBox) {
            DrawSignatureBox(painter, piece, QRectF(left_, y, width_, piece.height - 40));
        } else if (piece.text) {
            painter.setPen(Qt::black);
            piece.text->draw(&painter, QPointF(left_, y));
        }
    }

    void DrawSignatureBox(QPainter& painter, const Piece& piece, const QRectF& box) const {
        painter.setPen(QPen(Qt::gray, 4));
        painter.drawRect(box);
        if (piece.text) {
            painter.setPen(Qt::black);
            // The text's layout already spans the column width with centred alignment, so it is
            // placed at the box's left edge and only centred vertically.
            piece.text->draw(&painter, QPointF(box.left(), box.center().y() - piece.text->boundingRect().height() / 2));
            return;
        }
        // The image keeps its aspect ratio inside the box less 40 tenths each way, which leaves at
        // least 20 tenths on every side, and it is centred on the box.
        const QSizeF size = QSizeF(signature_.size()).scaled(box.size() - QSizeF(40, 40), Qt::KeepAspectRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), signature_);
    }

    const QImage& signature_;
    const qreal pageWidth_;
    const qreal width_;
    const qreal left_;
    const qreal body_;
    std::vector<Item> items_;
};

QPageLayout RollPage(qreal widthTenths, qreal heightTenths) {
    // Tenths become points here: 2268 tenths give a page 226.8 pt wide. ExactMatch keeps the
    // custom size from being snapped to a standard paper size. The margins are zero because
    // kTopAndBottom and left_ already provide the blank paper.
    const QSizeF points(widthTenths / 10, heightTenths / 10);
    return QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch), QPageLayout::Portrait,
                       QMarginsF());
}
}  // namespace

QByteArray RollPdf(const Document& document, const QImage& signature, const Paper& paper) {
    const RollLayout layout(document, signature, paper);
    return PdfBytes(DocumentText(document.title), [&](QPdfWriter& writer) {
        QPainter painter;
        const std::vector<std::vector<const Item*>> pages = layout.Pages();
        for (size_t i = 0; i < pages.size(); ++i) {
            // The page layout is set before the page starts (painter.begin for the first page,
            // newPage for the rest), so each page gets its own height. If either call fails, the
            // callback returns and no further pages are drawn.
            writer.setPageLayout(RollPage(layout.PageWidth(), RollLayout::PageHeight(pages[i])));
            if (i == 0 ? !painter.begin(&writer) : !writer.newPage()) return;
            // The page as the device has it (whole points): its tenths of a point map onto it.
            const QRectF full = writer.pageLayout().fullRect(QPageLayout::Point);
            painter.setViewport(QRect(0, 0, writer.width(), writer.height()));
            // The window spans the page in tenths of its actual points and the viewport covers the
            // whole device, so layout coordinates land on the page the writer actually made.
            painter.setWindow(QRect(0, 0, qRound(full.width() * 10), qRound(full.height() * 10)));
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            layout.Draw(painter, pages[i]);
        }
    });
}
