#ifndef GAME_HEIGHTSAMPLER_H
#define GAME_HEIGHTSAMPLER_H

// Writes to the log the ground height under each point listed in
// "data/height_sampler.ini", for whoever places things in the data files.
class HeightSampler {
public:
    void init();
};

#endif
