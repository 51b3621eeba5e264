// nimro-analysis-report: how close the classic and the refined analysis come to the known
// pressure field of synthetic situations, as a Markdown table per situation and the medians.

#include "tools/synthetic_weather.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using nimro10::AnalysisMethod;
using namespace nimro10::synthetic;

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void print(double v)
{
    if (v < 0)
        std::printf(" | -");
    else
        std::printf(" | %.2f", v);
}

} // namespace

int main()
{
    const std::vector<Situation> list = situations();
    std::printf("| situation | inside classic | inside refined | all classic | all refined | "
                "far sea classic | far sea refined | centres km classic | centres km refined "
                "| 10 hPa off classic | 10 hPa off refined |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
    std::vector<double> inside[2], all[2], far[2], centres[2], worst[2];
    int unfilled[2] = {0, 0}, refinedBetterInside = 0;
    for (const Situation& s : list) {
        const Measures m[2] = {measure(s, AnalysisMethod::Classic),
                               measure(s, AnalysisMethod::Refined)};
        std::printf("| %s", s.name.c_str());
        for (int k = 0; k < 2; ++k)
            print(m[k].insideRms);
        for (int k = 0; k < 2; ++k)
            print(m[k].allRms);
        for (int k = 0; k < 2; ++k)
            print(m[k].farSeaRms);
        for (int k = 0; k < 2; ++k)
            print(median(m[k].centreDistances_km));
        for (int k = 0; k < 2; ++k)
            print(m[k].worstChange_hpa);
        std::printf(" |\n");
        for (int k = 0; k < 2; ++k) {
            inside[k].push_back(m[k].insideRms);
            all[k].push_back(m[k].allRms);
            if (m[k].farSeaRms >= 0)
                far[k].push_back(m[k].farSeaRms);
            centres[k].insert(centres[k].end(), m[k].centreDistances_km.begin(),
                              m[k].centreDistances_km.end());
            worst[k].push_back(m[k].worstChange_hpa);
            unfilled[k] += m[k].everyNodeFilled ? 0 : 1;
        }
        refinedBetterInside += m[1].insideRms < m[0].insideRms ? 1 : 0;
    }
    std::printf("| **median** (%zu situations)", list.size());
    for (auto* v : {inside, all, far, centres})
        for (int k = 0; k < 2; ++k)
            print(median(v[k]));
    for (int k = 0; k < 2; ++k)
        print(*std::max_element(worst[k].begin(), worst[k].end()));
    std::printf(" |\n\n");
    std::printf("Medians, refined over classic: inside %.2f, all nodes %.2f, far sea %.2f.\n",
                median(inside[1]) / median(inside[0]), median(all[1]) / median(all[0]),
                median(far[1]) / median(far[0]));
    std::printf("Refined better inside in %d of %zu situations. Centres: %zu on the map. "
                "Situations with an empty node: classic %d, refined %d. The last column's "
                "median row is the largest over all situations.\n",
                refinedBetterInside, list.size(), centres[1].size(), unfilled[0], unfilled[1]);
    return 0;
}
