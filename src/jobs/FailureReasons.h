// The one-line reasons that the jobs give an entry that ends badly (shown as the Status cell's
// tooltip and by Details), besides the texts that the transfer and the encoder report.
#pragma once

#include <QtGlobal>

inline constexpr char PageHoldsNoVideoReason[] =
    QT_TRANSLATE_NOOP("Reasons", "the page holds no video");
inline constexpr char TempFolderUnusableReason[] =
    QT_TRANSLATE_NOOP("Reasons", "no temporary file can be made in the temporary folder");
// The missing tools name the package that brings them; Resume works once it is installed.
inline constexpr char EncoderNotFoundReason[] =
    QT_TRANSLATE_NOOP("Reasons", "FFmpeg is not installed (sudo apt install ffmpeg)");
inline constexpr char NoExtractorReason[] =
    QT_TRANSLATE_NOOP("Reasons", "yt-dlp is not installed (sudo apt install yt-dlp)");
inline constexpr char NoOutputNameReason[] = QT_TRANSLATE_NOOP(
    "Reasons", "the destination folder leaves no room for another file of that name");
inline constexpr char WorkingFileReason[] =
    QT_TRANSLATE_NOOP("Reasons", "the working file could not be made in the destination folder");
inline constexpr char OutputRenameReason[] =
    QT_TRANSLATE_NOOP("Reasons", "the finished output could not be given its name");
// Not a failure: a segmented stream whose earlier pieces could not be continued (its list
// changed, or what was saved of it is damaged) was fetched again from its start.
inline constexpr char SegmentsStartedOverNote[] = QT_TRANSLATE_NOOP(
    "Reasons", "the stream changed since its transfer stopped; it was fetched again from its start");
// A part asked for that starts (or ends) after the video's end.
inline constexpr char RangePastEndReason[] =
    QT_TRANSLATE_NOOP("Reasons", "the part asked for lies past the end of the video");
// Not a failure: a part of a stream copied as it is begins at a keyframe.
inline constexpr char RangeAtKeyframeNote[] = QT_TRANSLATE_NOOP(
    "Reasons", "the part was copied without encoding, so it starts at the keyframe at or before "
               "its start time");
// Not a failure: a page of sound alone asked for with a video preset gives the sound.
inline constexpr char SoundOnlyNote[] =
    QT_TRANSLATE_NOOP("Reasons", "the page has sound only; the result has no picture");
// Not a failure: the part of the download kept from an earlier run could not be continued.
inline constexpr char KeptDownloadStartedOverNote[] =
    QT_TRANSLATE_NOOP("Reasons", "the download could not continue where it stopped and started over");

// Not failures: what a result could not carry besides picture and sound, and why. Several notes
// of one run are joined by NoteSeparator, which none of them holds.
inline constexpr char NoteSeparator[] = " | ";
inline constexpr char CoverNotAPictureNote[] =
    QT_TRANSLATE_NOOP("Reasons", "the thumbnail is not a picture; the result has no cover");
inline constexpr char CoverNotFetchedNote[] =
    QT_TRANSLATE_NOOP("Reasons", "the thumbnail could not be fetched; the result has no cover");
inline constexpr char CoverTooLargeNote[] =
    QT_TRANSLATE_NOOP("Reasons", "the thumbnail is larger than 8 MB; the result has no cover");
inline constexpr char ChaptersReorderedNote[] =
    QT_TRANSLATE_NOOP("Reasons", "the chapters were out of order and were put in order");
inline constexpr char ChaptersDroppedNote[] = QT_TRANSLATE_NOOP(
    "Reasons", "chapters past the end or without length were left out");
inline constexpr char ChaptersNotWrittenNote[] = QT_TRANSLATE_NOOP(
    "Reasons", "the chapters could not be written to the temporary folder; the result has none");
