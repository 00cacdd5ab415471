// Direct links: addresses whose answer is a media file, fetched and converted with no extractor.
#pragma once

#include <string>

// True when the address's path (without query and fragment) ends in a media file's extension
// (".mp4", ".webm", ".mp3", ... any letter case).
bool HasMediaExtension(const char* address);

// True when the address's path ends in a streaming manifest's extension (".m3u8", ".m3u",
// ".mpd"): the extractor reads it like a page.
bool HasManifestExtension(const char* address);

// True for a Content-Type of "video/..." or "audio/..." (any case, parameters allowed).
bool IsMediaContentType(const char* contentType);

// The title of a direct link: the last segment of its path, percent-decoded, without its
// extension; empty when the path names no file.
std::string MediaLinkTitle(const char* address);
