// The three tokenizers of the watch-page parser. Positions are indices into the source.
#pragma once

enum TokenKind { TokenEnd = 0, TokenRun = 1, TokenSingle = 2, TokenQuoted = 3, TokenWord = 4 };
enum ValueKind { ValueNone = 0, ValueQuoted = 2, ValueNumber = 3, ValueWord = 4 };

int NextToken(char* destination, int size, char* quote, int* closed, const char* source,
              int* position, const char* runSet, const char* singleSet);
int NextField(char* destination, int size, const char* source, int* position,
              const char* delimiters);
int NextValue(char* destination, int size, const char* source, int* position,
              const char* delimiters);
