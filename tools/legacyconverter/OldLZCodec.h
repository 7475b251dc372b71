// The old dictionary coder of bitmap data in compound-file lessons: 13-bit
// codes over a trie of at most 8191 strings that grows by up to four
// extensions of the previous string after each code and recycles leaves
// once full. The dictionary is process-wide: no two calls may overlap.
// Flags bit 0 continues with the dictionary of the previous call in the
// same direction.
#pragma once

#include "WinTypes.h"

namespace oldlz {

constexpr int kNodeCount = 8192;
constexpr uint32_t kSignature = 0x025350A8u;
constexpr uint32_t kRefusedSignature = 0xA8504DA8u;

extern unsigned char CtrField[kNodeCount];
extern int LcField[kNodeCount];
extern int ParentField[kNodeCount];
extern int RSibField[kNodeCount];
extern int LSibField[kNodeCount];
extern int DictionarySize;
extern int BigPlace;
extern int PreviousCall;

void InitializeDictionary();
void UpdateDictionary(int last, const unsigned char* s, unsigned n, unsigned prevLen);
int child(int node, unsigned char byte);
void add_leaf(int node, int parent, unsigned char byte);
void delete_leaf(int node);

} // namespace oldlz

// 0 done, 1 destination too small, 16 refused signature. Never reads past
// the input: codes missing at its end decode as zero bits.
int decompression(unsigned long* outLen, unsigned char* dst, unsigned long cap,
                  const unsigned char* src, unsigned long srcLen, unsigned short flags);
// 0 coded, 1 incomplete, 2 stored raw, 3 stored raw and cut at cap.
int compression(unsigned long* outLen, unsigned long* leftover, unsigned char* dst,
                unsigned long cap, const unsigned char* src, unsigned long srcLen,
                unsigned short flags);
unsigned long decompressLZW(char* dst, unsigned long cap, const char* src, unsigned long srcLen);
unsigned long compressLZW(char* dst, unsigned long cap, const char* src, unsigned long srcLen);
