# The headers' comments as the API reference's text (Doxygen's INPUT_FILTER, see Doxyfile).
# The headers comment in plain `//` lines; Doxygen reads only `///`. A block of comment lines
# directly above a declaration becomes that declaration's documentation; a file's first block
# (above or below #pragma once) becomes the file's; every other comment stays as it is.
# Only comment markers change, never a line's count, so Doxygen's line numbers stay true.

function is_comment(line) { return line ~ /^[ \t]*\/\/($|[^\/!])/ }

# Doc text is read by Doxygen as markup: backslashes and a "#word" outside code would be
# commands and links, so they are escaped.
function escape(text,    out, at) {
  out = ""
  while ((at = index(text, "\\")) > 0) {
    out = out substr(text, 1, at) "\\"
    text = substr(text, at + 1)
  }
  text = out text
  out = ""
  while ((at = match(text, /[^`]#[A-Za-z]/)) > 0) {
    out = out substr(text, 1, at) "\\#"
    text = substr(text, at + 2)
  }
  return out text
}

function flush(next_line,    i, kind, text) {
  if (n == 0) return
  kind = "plain"
  if (!seen_code && !seen_file && (next_line ~ /^[ \t]*(#|$)/)) kind = "file"
  else if (next_line !~ /^[ \t]*($|#|}|namespace )/) kind = "doc"
  for (i = 1; i <= n; i++) {
    text = buf[i]
    if (kind != "plain") { text = escape(text); sub(/\/\//, "///", text) }
    if (kind == "file" && i == 1) sub(/\/\/\//, "/// \\file " base, text)
    print text
  }
  if (kind == "file") seen_file = 1
  n = 0
}

FNR == 1 { base = FILENAME; sub(/.*\//, "", base) }

# A section heading ("// ---- Streams ----") documents nothing.
/^[ \t]*\/\/ ----.*----[ \t]*$/ { flush(""); print; next }

{
  if (is_comment($0)) { buf[++n] = $0; next }
  flush($0)
  if ($0 !~ /^[ \t]*(#|$)/) seen_code = 1
  print
}

END { flush("") }
