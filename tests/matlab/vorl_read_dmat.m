% M = vorl_read_dmat(path): the matrix of an ASCII DMAT file ([] if absent).
function M = vorl_read_dmat(path)
  M = [];
  fid = fopen(path, 'r');
  if fid < 0, return; end
  sz = fscanf(fid, '%d', 2);
  vals = fscanf(fid, '%g');
  fclose(fid);
  if numel(sz) == 2 && numel(vals) == sz(1)*sz(2)
    M = reshape(vals, sz(2), sz(1));
  end
end
