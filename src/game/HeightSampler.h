#ifndef GAME_HEIGHTSAMPLER_H
#define GAME_HEIGHTSAMPLER_H

#include <string>  // lines of the point file
#include <vector>  // the lines

// Writes to the log the ground height under each point listed in
// "data/height_sampler.ini", for whoever places things in the data files.
class HeightSampler {
public:
    // Logs "Initiating Height Sampler" and samples every point of the file.
    void init();
    // One "... Height Sample:" line per point line: name, x and the
    // distance along -z, tab-separated; empty lines, comments ("#" first)
    // and lines of fewer than three fields are skipped. The logged point is
    // where a ray straight down from height 5000 first meets a shape of the
    // physics scene (static or moving), all zeros when it meets none.
    void sample(const std::vector<std::string>& lines);
};

#endif
