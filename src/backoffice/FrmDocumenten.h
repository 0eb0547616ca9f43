// The screen FormDocumenten, opened by "Documenten" on the daily overview: the saved
// delivery notes, load checks and day closes, newest first, "Opnieuw afdrukken" and
// "Bekijken" (the chosen document beside the list, as it will print) and "Terug".
#pragma once

#include "backoffice/SavedDocuments.h"

#include <QDialog>

class DocumentSectionModel;
class QLabel;
class QScrollArea;
class QShowEvent;
class QTableView;

// Owns the screen's logic.
class TFormDocumenten : public QDialog {
public:
    explicit TFormDocumenten(QWidget* parent = nullptr);
    ~TFormDocumenten() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void ButtonOpnieuwAfdrukkenClick();
    void ButtonBekijkenClick();
    // Shows the document's pages beside the list; false when it has no content to draw.
    bool ShowPages(const std::string& pdfPath);

    QWidget* PanelDocumenten;
    QTableView* GridDocumenten;
    DocumentSectionModel* list_ = nullptr;
    QScrollArea* ScrollBoxDocument;
    QLabel* ImageDocument;
    TSavedDocumentsScreen logic_;
};
