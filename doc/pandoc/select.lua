-- SPDX-License-Identifier: MIT
-- One manual, several outputs. The HTML manual keeps every chapter but those of the class
-- "man-only". A man page (metadata "page", e.g. brevant-cfg) keeps the chapters whose "man"
-- attribute names it; the chapter of the class "page" is the page itself: it comes first, its
-- heading gives the NAME line (attribute "whatis") and its sections become the page's.

local page = nil
local is_man = FORMAT:match('man') ~= nil

local function names_page(attr)
  local list = attr.attributes['man'] or ''
  for name in list:gmatch('%S+') do
    if name == page then return true end
  end
  return false
end

-- Roff: a backslash is \e, a minus is \- (options copy as typed), and text that a line
-- could start with is guarded by \&.
local function roff(text)
  text = text:gsub('\\', '\\e'):gsub('%-', '\\-')
  return (text:gsub('^([.\'])', '\\&%1'))
end

local function man_inlines()
  return {
    Str = function(s)
      if s.text:find('[-\\]') then return pandoc.RawInline('man', roff(s.text)) end
    end,
    Code = function(c)
      return pandoc.RawInline('man', '\\f[V]' .. roff(c.text) .. '\\f[R]')
    end,
    Link = function(l)
      if l.target:sub(1, 1) == '#' then return l.content end
    end,
    -- The man writer sizes a table to 70 ens of text, with no room for the gaps between
    -- columns; narrow it so that it fits an 80-column terminal.
    Table = function(t)
      local n = #t.colspecs
      local scale = (68 - 3 * (n - 1)) / 70
      for i, column in ipairs(t.colspecs) do
        if type(column[2]) == 'number' then t.colspecs[i] = {column[1], column[2] * scale} end
      end
      return t
    end,
    CodeBlock = function(b)
      local lines = {}
      for line in (b.text .. '\n'):gmatch('(.-)\n') do table.insert(lines, roff(line)) end
      return pandoc.RawBlock('man', '.IP\n.nf\n\\f[C]\n' .. table.concat(lines, '\n') .. '\n\\f[R]\n.fi')
    end,
  }
end

-- man-pages(7) order: a section marked "man-end" (exit status, files, examples, copyright)
-- moves after the others, one marked "man-last" (see also) to the very end.
function in_man_order(blocks)
  local buckets = {{}, {}, {}}
  local bucket = buckets[1]
  for _, block in ipairs(blocks) do
    if block.t == 'Header' and block.level == 1 then
      bucket = block.classes:includes('man-last') and buckets[3]
               or block.classes:includes('man-end') and buckets[2] or buckets[1]
    end
    table.insert(bucket, block)
  end
  local out = {}
  for _, b in ipairs(buckets) do
    for _, block in ipairs(b) do table.insert(out, block) end
  end
  return out
end

local function select_chapters(blocks)
  -- a man page starts with its own chapter, whatever comes before it in the manual
  local page_part, rest = {}, {}
  local out = rest
  local keep, shift = not is_man, 0
  for _, block in ipairs(blocks) do
    if block.t == 'Header' and block.level == 1 then
      local man_only = block.classes:includes('man-only')
      if is_man then
        keep = names_page(block.attr)
        shift = 0
        out = rest
        if keep and block.classes:includes('page') then
          out = page_part
          table.insert(out, pandoc.Header(1, 'NAME'))
          table.insert(out, pandoc.Para({pandoc.Str(page), pandoc.Space(), pandoc.Str('-'), pandoc.Space(),
                                         pandoc.Str(block.attributes['whatis'] or '')}))
          shift = 1
          goto continue
        end
      else
        keep = not man_only
      end
    end
    if not is_man and block.t == 'Header' then
      -- what only the man pages read stays out of the HTML
      block.attributes['man'] = nil
      block.attributes['whatis'] = nil
      block.classes = block.classes:filter(function(c) return not (c == 'page' or c:match('^man%-')) end)
    end
    if keep then
      if block.t == 'Header' and shift > 0 then block.level = math.max(1, block.level - shift) end
      -- the HTML page's title is its only first-level heading
      if not is_man and block.t == 'Header' then block.level = block.level + 1 end
      if is_man and block.t == 'Header' and block.level == 1 then
        block.content = {pandoc.Str(pandoc.utils.stringify(block.content):upper())}
      end
      table.insert(out, block)
    end
    ::continue::
  end
  if not is_man then return rest end
  for _, block in ipairs(rest) do table.insert(page_part, block) end
  return in_man_order(page_part)
end

function Pandoc(doc)
  if doc.meta.page then page = pandoc.utils.stringify(doc.meta.page) end
  doc.blocks = select_chapters(doc.blocks)
  if is_man then doc = doc:walk(man_inlines()) end
  return doc
end
