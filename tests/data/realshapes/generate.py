#!/usr/bin/env python3
"""Writes the real-shape CSV tables beside this script.

The tables imitate public data sets (population by country and its share of the world, deaths
by kind of disaster, yearly temperature anomalies, monthly CO2 over ten and over sixty years,
company earnings, monthly temperatures of 17 cities, daily ridership) in vrxchart's CSV layout.
Everything is computed from fixed formulas, so running the script again writes the same bytes.
"""
import datetime
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, header, rows):
    with open(os.path.join(HERE, name), "w", newline="\n") as f:
        f.write(",".join(header) + "\n")
        for r in rows:
            f.write(",".join(str(c) for c in r) + "\n")


def num(x, decimals):
    # Fixed notation without a trailing ".0" for whole values.
    text = f"{x:.{decimals}f}"
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


# 60 countries, from a billion and a half down to a few thousand people: the smallest slices are
# about 1e-6 of the whole, and they stand between large ones, not at the end.
COUNTRIES = [
    "China", "India", "United States", "Indonesia", "Pakistan", "Nigeria", "Brazil", "Bangladesh",
    "Russia", "Mexico", "Japan", "Ethiopia", "Philippines", "Egypt", "Vietnam", "Congo", "Turkey",
    "Iran", "Germany", "Thailand", "France", "United Kingdom", "Tanzania", "South Africa", "Italy",
    "Kenya", "Myanmar", "Colombia", "Korea", "Uganda", "Sudan", "Spain", "Algeria", "Argentina",
    "Iraq", "Afghanistan", "Poland", "Canada", "Morocco", "Ukraine", "Angola", "Uzbekistan",
    "Malaysia", "Peru", "Ghana", "Mozambique", "Yemen", "Nepal", "Venezuela", "Madagascar",
    "Tuvalu", "Nauru", "Palau", "Monaco", "San Marino", "Liechtenstein", "Marshall Islands",
    "Dominica", "Andorra", "Iceland",
]


def country_rows():
    rows = []
    for i, name in enumerate(COUNTRIES[:50]):
        # A Zipf-like fall from 1.41e9, with a small wobble so no two are equal.
        v = 1.41e9 / (i + 1) ** 1.15 * (1 + 0.03 * math.sin(i * 1.7))
        rows.append([name, int(round(v, -3))])
    small = [5000, 6000, 9000, 36000, 34000, 39000, 42000, 72000, 80000, 375000]
    for name, v in zip(COUNTRIES[50:], small):
        rows.append([name, v])
    # The tiniest slices go to the middle of the table, between large slices.
    thin = rows[50:53]
    return rows[:20] + thin[:1] + rows[20:35] + thin[1:] + rows[35:50] + rows[53:]


def countries():
    write("countries.csv", ["country", "population"], country_rows())


def shares():
    # The same 60 countries as percent of their total: 28 % down to 0.0001 %, summing to 100.
    rows = country_rows()
    total = sum(v for _, v in rows)
    write("shares.csv", ["country", "share"], [[name, num(100 * v / total, 4)] for name, v in rows])

def disasters():
    rows = [("Drought", 11731294), ("Earthquake", 2576801), ("Flood", 6954992), ("Epidemic", 9596463),
            ("Storm", 1390000), ("Landslide", 63000), ("Mass movement", 4600), ("Wildfire", 1500),
            ("Volcanic", 96000), ("Extreme temperature", 182000)]
    write("disasters.csv", ["kind", "deaths"], rows)


def anomalies():
    # 1950 .. 2023: a warming trend with a wobble, kept inside the extremes -0.47 (1953) and
    # 1.17 (2023).
    rows = []
    years = list(range(1950, 2024))
    for i, y in enumerate(years):
        t = i / (len(years) - 1)
        v = -0.2 + 1.05 * t ** 1.6 + 0.14 * math.sin(i * 2.3) + 0.06 * math.cos(i * 0.9)
        rows.append([y, num(max(-0.46, min(1.16, v)), 2)])
    rows[3][1] = "-0.47"
    rows[-1][1] = "1.17"
    write("anomalies.csv", ["year", "anomaly"], rows)


def losses():
    # Two loss series of a year, every value below zero: from -150 to -3.
    rows = []
    for m, name in enumerate(["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                              "Nov", "Dec"]):
        a = -round(40 + 35 * math.sin(m * 0.6) + 4 * m)
        b = -round(10 + 8 * math.cos(m * 0.8) + 2 * m)
        rows.append([name, a, b])
    rows[4][1] = -150
    rows[1][2] = -3
    write("losses.csv", ["month", "north", "south"], rows)


def zeros():
    rows = [[q, 0, 0] for q in ["Q1", "Q2", "Q3", "Q4", "Q5"]]
    write("zeros.csv", ["quarter", "sales", "returns"], rows)


def single():
    write("single.csv", ["item", "value"], [["Total", 42.5]])


def tiny():
    # A concentration in the 1e-4 range: 0.00007 .. 0.0005.
    rows = []
    for i in range(12):
        v = 0.00007 + (0.0005 - 0.00007) * (0.5 + 0.5 * math.sin(i * 0.75 - 1.2))
        rows.append([f"S{i + 1}", num(v, 6)])
    rows[2][1] = "0.00007"
    rows[8][1] = "0.0005"
    write("tiny.csv", ["sample", "level"], rows)


def billions():
    # Quarterly earnings of three companies, in the billions (up to 3.2e9).
    rows = []
    for q in range(8):
        name = f"{2021 + q // 4} Q{q % 4 + 1}"
        rows.append([name, int(2.1e9 + 1.1e8 * q + 5e7 * math.sin(q)),
                     int(1.4e9 + 8e7 * math.cos(q * 1.3)), int(6.5e8 + 3e8 * (q % 3))])
    rows[7][1] = 3200000000
    write("billions.csv", ["quarter", "alpha", "beta", "gamma"], rows)


def co2():
    # Ten years of monthly values: a rise from 320 to 420 with a seasonal wave of +-3.
    rows = []
    for i in range(120):
        v = 323 + 94 * i / 119 + 3 * math.sin(i * 2 * math.pi / 12)
        rows.append([f"{1990 + i // 12}-{i % 12 + 1:02d}", num(v, 2)])
    rows[0][1] = "320"
    rows[117][1] = "420"
    write("co2.csv", ["month", "ppm"], rows)


def months():
    # 741 months, 1958-03 .. 2019-11, as the long monthly CO2 record runs: a rise from 315 to
    # 411 that quickens, with a seasonal wave of +-3.
    rows = []
    for i in range(741):
        t = i / 740
        v = 315 + 52 * t + 44 * t * t + 3 * math.sin((i + 2) * 2 * math.pi / 12)
        rows.append([f"{1958 + (i + 2) // 12}-{(i + 2) % 12 + 1:02d}", num(v, 2)])
    write("months.csv", ["month", "ppm"], rows)


def thousand():
    rows = []
    for i in range(1000):
        v = 500 + 300 * math.sin(i / 60) + 120 * math.sin(i / 7.3) + (i * 37 % 101) - 50
        rows.append([f"d{i + 1}", int(round(v))])
    write("thousand.csv", ["day", "visits"], rows)


def several():
    # Energy mix of ten years: six series side by side, one of them crossing zero (net imports).
    names = ["coal", "gas", "nuclear", "wind", "solar", "imports"]
    rows = []
    for y in range(10):
        rows.append([2014 + y, 120 - 9 * y, 80 + 3 * y, 70 - (y % 3) * 4, 15 + 8 * y, 2 + 5 * y,
                     12 - 4 * y])
    write("several.csv", ["year"] + names, rows)


# Electricity generation of a country by source over 25 years: 17 series, some names long, the
# fossil sources falling, the renewables rising from almost nothing.
SOURCES = [
    "Hard coal", "Lignite", "Natural gas", "Oil", "Nuclear", "Hydro (reservoir)",
    "Hydro (run-of-river)", "Pumped storage", "Wind onshore", "Wind offshore",
    "Solar photovoltaic", "Solar thermal", "Biomass", "Biogas", "Waste incineration",
    "Geothermal", "Other",
]


def generation():
    rows = []
    for i, year in enumerate(range(1999, 2024)):
        t = i / 24
        values = [
            140 * (1 - 0.7 * t), 150 * (1 - 0.45 * t), 50 + 40 * t + 6 * math.sin(i), 8 * (1 - 0.8 * t),
            170 * (1 - t ** 2), 20 + 2 * math.sin(i * 0.9), 17 + 1.5 * math.cos(i * 0.7), 6 + 2 * t,
            5 + 110 * t ** 1.3, 25 * max(0.0, t - 0.4) ** 1.2 * 1.6, 60 * t ** 2.2, 0.1 + 1.2 * t,
            4 + 40 * t, 1 + 30 * min(1.0, t * 1.4), 9 + 3 * t, 0.01 + 0.3 * t, 3 + math.sin(i * 1.3),
        ]
        rows.append([year] + [num(v, 1) for v in values])
    write("generation.csv", ["year"] + SOURCES, rows)
def co2_60():
    # Sixty years of monthly values, 1964-01 .. 2023-12: a rise from about 318 to 420 that
    # speeds up, with a seasonal wave of +-3.2 and a small irregular wobble.
    rows = []
    for i in range(720):
        t = i / 719
        v = 318 + 60 * t + 43 * t * t + 3.2 * math.sin(i * 2 * math.pi / 12) + 0.4 * math.sin(i * 0.37)
        rows.append([f"{1964 + i // 12}-{i % 12 + 1:02d}", num(v, 2)])
    write("co2_60y.csv", ["month", "ppm"], rows)


CITIES = [
    ("Oslo", 6, 9), ("Moscow", 5.8, 13), ("Berlin", 10, 9.5), ("London", 11.5, 7),
    ("Madrid", 15, 10), ("Cairo", 22.5, 7), ("Lagos", 27, 1.5), ("Nairobi", 18, 1.5),
    ("Cape Town", 17, -4.5), ("Mumbai", 27.5, 2.5), ("Beijing", 12.5, 15), ("Tokyo", 16, 10.5),
    ("Jakarta", 27.5, 0.5), ("Sydney", 18.5, -5), ("Buenos Aires", 17.5, -6.5),
    ("New York", 13, 12.5), ("Yakutsk", -8.5, 30),
]


def cities():
    # 17 series: the mean temperature of each month in 17 cities, a yearly wave around each
    # city's mean (a negative swing: southern hemisphere, warmest in January); Yakutsk stays
    # below zero most of the year.
    rows = []
    for m, name in enumerate(["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                              "Nov", "Dec"]):
        wave = math.cos((m - 6.2) * 2 * math.pi / 12)
        rows.append([name] + [num(mean + swing * wave, 1) for _, mean, swing in CITIES])
    write("cities.csv", ["month"] + [c for c, _, _ in CITIES], rows)


def daily():
    # 741 days from 2022-01-01 to 2024-01-11: riders per day, fewer at weekends, a yearly wave
    # (fewer in winter), a slow growth and a few holidays.
    rows = []
    day = datetime.date(2022, 1, 1)
    for i in range(741):
        weekend = day.weekday() >= 5
        v = 52000 + 6 * i + 7000 * math.sin((i - 80) * 2 * math.pi / 365.25)
        v *= 0.55 if weekend else 1.0
        v += 1500 * math.sin(i * 1.9) + 900 * math.cos(i * 0.7)
        if (day.month, day.day) in ((1, 1), (12, 25), (12, 26), (5, 1)):
            v *= 0.35
        rows.append([day.isoformat(), int(round(v))])
        day += datetime.timedelta(days=1)
    write("daily.csv", ["date", "riders"], rows)


def decades():
    # Several series over decades: the monthly mean temperature of four cities, 1975-01 ..
    # 2024-12, each a yearly wave around the city's mean that warms by about 1.5 degrees over
    # the fifty years, with a small irregular wobble; Yakutsk falls below -35 every winter.
    picked = [c for c in CITIES if c[0] in ("Oslo", "Madrid", "Cairo", "Yakutsk")]
    rows = []
    for i in range(600):
        wave = math.cos((i % 12 - 6.2) * 2 * math.pi / 12)
        warming = 1.5 * i / 599
        rows.append([f"{1975 + i // 12}-{i % 12 + 1:02d}"] +
                    [num(mean + swing * wave + warming + 0.8 * math.sin(i * 0.61 + k), 1)
                     for k, (_, mean, swing) in enumerate(picked)])
    write("decades.csv", ["month"] + [c for c, _, _ in picked], rows)


if __name__ == "__main__":
    countries()
    disasters()
    anomalies()
    losses()
    zeros()
    single()
    tiny()
    billions()
    co2()
    months()
    thousand()
    several()
    generation()
    shares()
    co2_60()
    cities()
    daily()
    decades()
