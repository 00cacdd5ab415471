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

// The Help menu's About: the program's About text in the About box, followed by extractorLine
// when there is one.
void AboutCommand(QWidget* owner = nullptr, const std::string& extractorLine = {});

// The line that names the extractor found at extractorPath and its version (empty while
// unknown), or says that none was found (an empty path).
std::string AboutExtractorLine(const char* extractorPath, const std::string& version);
