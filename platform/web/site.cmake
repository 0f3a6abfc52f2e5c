cmake_policy(VERSION 3.25)
# Writes the web site: cmake -DSOURCE=<web/> -DSTATIC=<name,name,...> -DLINKED=<folder>
# -DASSETS=<asset folder> -DSITE=<site> -DAD_SETTINGS=<site_ads.cmake> -DNODE=<node>
# [-DFIRST_SCREEN=<list file>] [-DTERSER=<terser's bin/terser> -DKEEP=<file,file,...>]
# [-DZOPFLI=<zopfli>]
# -P site.cmake. Copies the linker's halka.js and halka.wasm from LINKED, the named static files
# of SOURCE and the asset folder, then writes files.js: the site's other files (halkaSite), every
# picture by its URL (1 when its SVG root element says preserveAspectRatio="none", so it is
# stretched, 2 when it is moreover nothing but a white rectangle over its whole view, which the
# page draws as a plain fill, [view width, view height, x, y, width, height, corner radius, stroke
# width] when it is nothing but one white rounded rectangle, filled (stroke width 0) or outlined,
# which the page draws as a path, else 0), the advertising settings (ads.cmake, halkaAdConfig),
# the documents of the screens' pictures (halkaPictures, by URL) and which of them the first
# screen shows (halkaFirstScreen; the list file names them), and the bundle of every picture
# (halkaBundle: its name, and the folder whose pictures it holds, which seal-site.js writes for
# the service worker, so that it takes them in with one request instead of one each).
# Last, seal-site.js writes the site's
# version (a hash of every file, which names the service worker's cache) into files.js, halka.js,
# halka.wasm and sw.js, each file's size and hash into sw.js, and each file's .gz and .br.
# Together halkaSite, the pictures and the bundle are every file the site serves; the dev server
# and the service worker hold to that list. Nothing else is read: the same sources and linked
# program give the same site, byte for byte, whichever command builds it.
# In the page's Content-Security-Policy, {{ad-origins}} becomes the advertising provider's origins
# and {{ad-frames}} the same or 'none': a build without the web provider allows no other origin.
# The scripts (halka.js and the static *.js) are minified with terser when TERSER exists, else
# copied as they are, which the build says once.
if(NOT EXISTS ${ASSETS}/line.svg)
  message(FATAL_ERROR "No asset folder at ${ASSETS}: build a native preset's halka_assets target "
                      "first (cmake --build --preset default --target halka_assets)")
endif()
if(NOT NODE)
  message(FATAL_ERROR "site.cmake needs Node (-DNODE=...), which seals the site")
endif()
include(${AD_SETTINGS})
string(REPLACE "," ";" names "${STATIC}")
set(copied "")
foreach(name IN LISTS names)
  if(NOT name MATCHES "\\.js$")
    list(APPEND copied ${SOURCE}/${name})
  endif()
endforeach()
file(COPY ${copied} DESTINATION ${SITE})

file(COPY ${LINKED}/halka.wasm DESTINATION ${SITE})
# A part of the WebAssembly that earlier builds split off.
file(REMOVE ${SITE}/halka.rest.wasm ${SITE}/halka.rest.wasm.gz ${SITE}/halka.rest.wasm.br)

# Minified, no property is renamed, since the page, the tests and the game's script reach one
# another through properties (window.halka, Module._halka_*, self.halkaFiles, ...). Every script of
# the page shares one global scope, so the static scripts keep their top-level names. halka.js
# renames only the glue's own: Module and the names declared at the top of the KEEP files (the
# --pre-js files: halkaCanvas, halkaAccess, ...) are what the other scripts use; the glue's
# functions are called by the WebAssembly through its import object, never by name.
if(TERSER AND EXISTS "${TERSER}")
  set(minify TRUE)
else()
  set(minify FALSE)
  message(NOTICE "site.cmake: terser is not installed (npm ci in platform/web), so the site's "
                 "scripts are copied unminified")
endif()
function(write_script source name)
  if(minify)
    execute_process(COMMAND ${NODE} ${TERSER} ${source} ${ARGN} -o ${SITE}/${name}.new
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "terser failed on ${source}")
    endif()
  else()
    file(COPY_FILE ${source} ${SITE}/${name}.new)
  endif()
  file(COPY_FILE ${SITE}/${name}.new ${SITE}/${name} ONLY_IF_DIFFERENT)
  file(REMOVE ${SITE}/${name}.new)
endfunction()
foreach(name IN LISTS names)
  if(name MATCHES "\\.js$")
    write_script(${SOURCE}/${name} ${name} --compress passes=2 --mangle)
  endif()
endforeach()
set(keep Module)
string(REPLACE "," ";" keep_files "${KEEP}")
foreach(file IN LISTS keep_files)
  file(STRINGS ${file} declarations REGEX "^(var|let|const|function|class) ")
  foreach(line IN LISTS declarations)
    if(line MATCHES "^(var|let|const|function|class) +([A-Za-z_$][A-Za-z0-9_$]*)")
      list(APPEND keep ${CMAKE_MATCH_2})
    endif()
  endforeach()
endforeach()
string(REPLACE ";" "," keep "${keep}")
write_script(${LINKED}/halka.js halka.js --compress passes=2,toplevel,top_retain=[${keep}]
             --mangle toplevel,reserved=[${keep}])
file(READ ${SITE}/index.html page)
if(AD_ORIGINS)
  set(origins " ${AD_ORIGINS}")
  set(frames "${AD_ORIGINS}")
else()
  set(origins "")
  set(frames "'none'")
endif()
# With the blank before it, so that a build without a provider leaves no trace of it.
string(REPLACE " {{ad-origins}}" "${origins}" page "${page}")
string(REPLACE "{{ad-frames}}" "${frames}" page "${page}")
# Without its comments and the indentation of its lines: the page reads the same, in fewer bytes.
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" page "${page}")
string(REGEX REPLACE "/\\*([^*]|\\*[^/])*\\*/" "" page "${page}")
string(REGEX REPLACE "\n[ \t\n]+" "\n" page "${page}")
file(WRITE ${SITE}/index.html "${page}")
file(REMOVE_RECURSE ${SITE}/assets)
file(COPY ${ASSETS}/ DESTINATION ${SITE}/assets)

file(GLOB_RECURSE pictures RELATIVE ${SITE} ${SITE}/assets/*.svg ${SITE}/assets/*.png)
list(SORT pictures)
set(entries "")
foreach(picture IN LISTS pictures)
  file(READ ${SITE}/${picture} head LIMIT 600)
  file(SIZE ${SITE}/${picture} size)
  string(REGEX MATCH "<svg[^>]*>" root "${head}")
  if(root MATCHES "preserveAspectRatio=\"none\"")
    set(stretch 1)
    # Nothing but one white rectangle over the whole view: the page draws it as a fill.
    string(FIND "${head}" "${root}" at)
    string(LENGTH "${root}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${head}" ${after} -1 rest)
    if(size LESS 600 AND root MATCHES "viewBox=\"0 0 ([0-9]+) ([0-9]+)\"")
      set(view "width=\"${CMAKE_MATCH_1}\" height=\"${CMAKE_MATCH_2}\"")
      set(w ${CMAKE_MATCH_1})
      set(h ${CMAKE_MATCH_2})
      if(rest MATCHES "^[ \t\r\n]*<rect ${view} fill=\"#ffffff\"/>[ \t\r\n]*</svg>[ \t\r\n]*$")
        set(stretch 2)
      elseif(rest MATCHES "^[ \t\r\n]*<rect x=\"([0-9.]+)\" y=\"([0-9.]+)\" width=\"([0-9.]+)\" height=\"([0-9.]+)\" rx=\"([0-9.]+)\" (fill=\"#ffffff\"|fill=\"none\" stroke=\"#ffffff\" stroke-width=\"([0-9.]+)\")/>[ \t\r\n]*</svg>[ \t\r\n]*$")
        # One white rounded rectangle: drawn as a path, stretched like the picture.
        set(line 0)
        if(CMAKE_MATCH_7)
          set(line ${CMAKE_MATCH_7})
        endif()
        set(stretch "[${w}, ${h}, ${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, ${CMAKE_MATCH_4}, ${CMAKE_MATCH_5}, ${line}]")
      endif()
    endif()
  else()
    set(stretch 0)
  endif()
  string(APPEND entries "\n  \"${picture}\": ${stretch},")
  set(kind_${picture} ${stretch})
endforeach()
string(REGEX REPLACE ",$" "" entries "${entries}")
# Each document as one line of a JavaScript string: without its XML declaration and line breaks.
# A picture drawn as a fill or a path is never loaded, so it needs no document. The first screen's
# pictures (the list file) are decoded before the first frame; every other picture of the screens
# (all but the solution pictures and the app icon) comes along too, decoded once the first frame
# has been shown, so that a board needs nothing from the network but its solution picture.
set(first_screen "")
if(FIRST_SCREEN)
  file(STRINGS ${FIRST_SCREEN} first_screen REGEX "^[^#]")
endif()
foreach(name IN LISTS first_screen)
  if(NOT EXISTS ${SITE}/assets/${name})
    message(FATAL_ERROR "${FIRST_SCREEN} names ${name}, which is not in ${ASSETS}")
  endif()
endforeach()
set(embedded "")
set(first "")
foreach(picture IN LISTS pictures)
  if(NOT picture MATCHES "^assets/[^/]+\\.svg$" OR NOT kind_${picture} MATCHES "^[01]$")
    continue()
  endif()
  file(READ ${SITE}/${picture} svg)
  string(REGEX REPLACE "<\\?xml[^>]*>" "" svg "${svg}")
  string(REGEX REPLACE "[\r\n]+" " " svg "${svg}")
  string(STRIP "${svg}" svg)
  string(REPLACE "\\" "\\\\" svg "${svg}")
  string(REPLACE "\"" "\\\"" svg "${svg}")
  string(APPEND embedded "\n  \"${picture}\": \"${svg}\",")
  string(REGEX REPLACE "^assets/" "" name "${picture}")
  if(name IN_LIST first_screen)
    string(APPEND first "\"${picture}\", ")
  endif()
endforeach()
string(REGEX REPLACE ",$" "" embedded "${embedded}")
string(REGEX REPLACE ", $" "" first "${first}")
set(site_files "")
foreach(name IN LISTS names ITEMS files.js halka.js halka.wasm)
  string(APPEND site_files "\"${name}\", ")
endforeach()
string(REGEX REPLACE ", $" "" site_files "${site_files}")
# The version line is seal-site.js's to write.
file(WRITE ${SITE}/files.js.new
  "// Written by the build (platform/web/site.cmake): the site's files, its pictures, its "
  "version and its advertising settings.\n"
  "self.halkaSite = [${site_files}];\n"
  "self.halkaFiles = {${entries}\n};\n"
  "self.halkaAdConfig = ${AD_CONFIG};\n"
  "self.halkaPictures = {${embedded}\n};\n"
  "self.halkaFirstScreen = [${first}];\n"
  "self.halkaBundle = [\"assets/pictures.bundle\", \"assets/\"];\n")
file(COPY_FILE ${SITE}/files.js.new ${SITE}/files.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/files.js.new)

# The site's version in files.js, halka.js, halka.wasm and sw.js, with each file's size and hash
# for the service worker, and every file's .gz and .br beside it (the first visit's .gz by ZOPFLI,
# which the web build always gives; the build's own checks of the policy and scripts go without).
execute_process(COMMAND ${NODE} ${CMAKE_CURRENT_LIST_DIR}/seal-site.js ${SITE} ${ZOPFLI}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "seal-site.js failed on ${SITE}")
endif()
