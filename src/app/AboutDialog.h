// The About box: the program's icon, a block of text and OK.
#pragma once

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

class TFAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(QWidget* owner = nullptr);

    QLabel* Image1;
    QLabel* Id1;
    QPushButton* BitBtn1;

protected:
    // Esc closes the box like OK does.
    void reject() override;
};

// Fills the box and shows it modally. The text is not word-wrapped: a long line runs past the
// box's right edge, since the box keeps its size.
void ShowAbout(TFAbout* box, const char* caption, const char* text, int helpContext);
// Puts text in the box; the box grows downwards when the text needs more height.
void SetAboutText(TFAbout* box, const char* text);

// The Help menu's About: the program's About text in the About box, followed by extractorLine
// when there is one.
void AboutCommand(QWidget* owner = nullptr, const std::string& extractorLine = {});

// The lines that name the extractor found at extractorPath, its version (empty while unknown)
// and its path, and when the last update of the own copy ran and how it ended (lastUpdate: that
// update's line, empty when none ran); or that none was found (an empty path).
std::string AboutExtractorLine(const char* extractorPath, const std::string& version,
                               const std::string& lastUpdate = {});
