// The one-line reasons that the jobs give an entry that ends badly (shown as the Status cell's
// tooltip and by Details), besides the texts that the transfer and the encoder report.
#pragma once

inline constexpr char PageHoldsNoVideoReason[] = "the page holds no video";
inline constexpr char TempFolderUnusableReason[] =
    "no temporary file can be made in the temporary folder";
// The missing tools name the package that brings them; Resume works once it is installed.
inline constexpr char EncoderNotFoundReason[] = "FFmpeg is not installed (sudo apt install ffmpeg)";
inline constexpr char NoExtractorReason[] = "yt-dlp is not installed (sudo apt install yt-dlp)";
inline constexpr char NoOutputNameReason[] =
    "the destination folder leaves no room for another file of that name";
inline constexpr char WorkingFileReason[] =
    "the working file could not be made in the destination folder";
inline constexpr char OutputRenameReason[] = "the finished output could not be given its name";
// Not a failure: a page of sound alone asked for with a video preset gives the sound.
inline constexpr char SoundOnlyNote[] = "the page has sound only; the result has no picture";
// Not a failure: the part of the download kept from an earlier run could not be continued.
inline constexpr char KeptDownloadStartedOverNote[] =
    "the download could not continue where it stopped and started over";
