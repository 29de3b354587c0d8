# SPDX-License-Identifier: MIT
# Writes a page per help topic beside the HTML manual: topic-<hex>.html for each section of
# index.html whose id is topic-<hex>, forwarding the browser to that section. F1 opens the
# page, not index.html#topic-<hex>: an opener may drop the "#" part of a file's address
# (xdg-open outside GNOME, KDE and Xfce does), and then the manual would open at its top.
# The page forwards without a script (a refresh of no delay) and shows a link as well.
# Usage: cmake -DMANUAL=<dir>/index.html -P topic_pages.cmake
file(READ ${MANUAL} html)
get_filename_component(dir ${MANUAL} DIRECTORY)
get_filename_component(manual_name ${MANUAL} NAME)

# Pages of topics the manual no longer has go.
file(GLOB old_pages ${dir}/topic-*.html)
if(old_pages)
  file(REMOVE ${old_pages})
endif()

string(REGEX MATCHALL "<h[1-6] id=\"topic-[0-9a-f]+\"" openings "${html}")
if(NOT openings)
  message(FATAL_ERROR "${MANUAL} has no section with a topic-<hex> id")
endif()
foreach(opening IN LISTS openings)
  string(REGEX REPLACE ".*id=\"(topic-[0-9a-f]+)\"" "\\1" id "${opening}")
  # The heading's text, its markup dropped: the page's title and its link.
  string(FIND "${html}" "${opening}" start)
  string(SUBSTRING "${html}" ${start} -1 rest)
  string(FIND "${rest}" ">" open_end)
  string(FIND "${rest}" "</h" close)
  math(EXPR text_start "${open_end} + 1")
  math(EXPR text_length "${close} - ${text_start}")
  string(SUBSTRING "${rest}" ${text_start} ${text_length} heading)
  string(REGEX REPLACE "<[^>]*>" "" heading "${heading}")
  string(STRIP "${heading}" heading)
  set(target "${manual_name}#${id}")
  file(WRITE ${dir}/${id}.html
"<!DOCTYPE html>
<html lang=\"en\">
<head>
<meta charset=\"utf-8\">
<meta http-equiv=\"refresh\" content=\"0; url=${target}\">
<title>${heading} - Brevant user manual</title>
</head>
<body>
<p><a href=\"${target}\">${heading}</a> in the Brevant user manual</p>
</body>
</html>
")
endforeach()
