"""The batch map the common Python way, as a yardstick for nimro-render: the station pressures
of an observation file gridded with scipy's griddata, isobars every 2 hPa traced by contourpy
(the contouring core matplotlib ships), drawn with the stations over a 640 x 400 picture by
matplotlib's Agg back end and written as a PNG.

Usage: python_route.py OBSERVATIONS.DAT OUT.png   (Debian's /usr/bin/python3 with
python3-scipy, python3-matplotlib and python3-contourpy)
"""
import pathlib
import re
import sys

import contourpy
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from scipy.interpolate import griddata  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
STATIONS = 54


def station_positions():
    """The built-in station table's map pixels, in the order of the station rows."""
    text = (ROOT / "data" / "builtin_tables.cpp").read_text(encoding="utf-8")
    rows = re.findall(r'"([^",]+), *(\d+), *(\d+),\\n"', text)[:STATIONS]
    return np.array([(float(x), float(y)) for _, x, y in rows])


def station_pressures(path):
    lines = pathlib.Path(path).read_bytes().decode("shift_jis").split("\r\n")
    rows = lines[2:2 + STATIONS]
    fields = [row.split(",")[4].strip() for row in rows]
    return np.array([float(f) if f else 0.0 for f in fields])


def main():
    observations, out = sys.argv[1], sys.argv[2]
    xy = station_positions()
    hpa = station_pressures(observations)
    known = (hpa > 0) & (xy[:, 0] > 0)
    gx, gy = np.meshgrid(np.arange(26) * 16.0, np.arange(26) * 16.0)
    grid = griddata(xy[known], hpa[known], (gx, gy), method="cubic")
    grid = np.where(np.isnan(grid), griddata(xy[known], hpa[known], (gx, gy), method="nearest"),
                    grid)
    generator = contourpy.contour_generator(gx, gy, grid)
    figure = plt.figure(figsize=(6.4, 4.0), dpi=100, facecolor="black")
    axes = figure.add_axes((0, 0, 1, 1), facecolor="black")
    axes.set_xlim(0, 640)
    axes.set_ylim(400, 0)
    axes.axis("off")
    for level in np.arange(np.floor(grid.min() / 2) * 2, grid.max() + 2, 2.0):
        for line in generator.lines(level):
            axes.plot(line[:, 0], line[:, 1], color="white", linewidth=0.8, antialiased=False)
    axes.plot(xy[known, 0], xy[known, 1], "o", color="yellow", markersize=2)
    figure.savefig(out, dpi=100, facecolor="black")
    return 0


sys.exit(main())
