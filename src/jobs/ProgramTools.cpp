/*
 * Fills the job context's encoder and extractor paths. Each search starts from a candidate beside
 * the program, which the choosing helpers weigh against other copies; the extractor's part stands
 * alone so that it can be chosen again later.
 */
#include "jobs/ProgramTools.h"

#include "convert/Encoder.h"
#include "jobs/ExtractorUpdate.h"
#include "jobs/JobContext.h"
#include "site/Extractor.h"
#include "store/DataFolder.h"
#include "support/FixedTexts.h"

void ChooseProgramTools(JobContext& context, const char* programFolder, const char* dataFolder) {
    char encoderCandidate[ProgramPathBufferSize];
    JoinFolder(encoderCandidate, programFolder, EncoderFileName);
    ChooseEncoderPath(context.encoderPath, encoderCandidate);
    ChooseExtractorTool(context, programFolder, dataFolder);
}

void ChooseExtractorTool(JobContext& context, const char* programFolder, const char* dataFolder) {
    char extractorCandidate[ProgramPathBufferSize];
    // The candidate is programFolder joined with the extractor's file name, and ChooseExtractor
    // gets it together with the copy kept in dataFolder.
    JoinFolder(extractorCandidate, programFolder, ExtractorFileName);
    StrCopyN(context.extractorPath,
             ChooseExtractor(extractorCandidate, OwnExtractorPath(dataFolder)).c_str(),
             ProgramPathBufferSize);
}
