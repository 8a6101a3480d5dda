% gyvel_mex inside Octave: argument checks, refusals, results, output.
1;

% Unit tetrahedron, faces outward; a point inside and one outside.
Vt = [0 0 0; 1 0 0; 0 1 0; 0 0 1];
Ft = [1 3 2; 1 2 4; 1 4 3; 2 3 4];
Ot = [0.1 0.2 0.15; 2 2 2; -1 0.3 0.3];
% Counter-clockwise unit square as four directed edges.
Vs = [0 0; 1 0; 1 1; 0 1];
Es = [1 2; 2 3; 3 4; 4 1];
Os = [0.5 0.5; 2 0.5; 0.25 0.75];

g = 'gyvel_mex';
errors = {
  % label, call, message after "gyvel_mex: "
  'two arguments', @() gyvel_mex(Vt, Ft), 'The number of input arguments must be >=3.'
  'no argument', @() gyvel_mex(), 'The number of input arguments must be >=3.'
  '4-column V', @() gyvel_mex(zeros(4, 4), Ft, Ot), 'Mesh vertex list must be #V by 2 or 3 list of vertex positions'
  '1-column V before bad F', @() gyvel_mex(zeros(4, 1), 'x', 7), 'Mesh vertex list must be #V by 2 or 3 list of vertex positions'
  '3-column V, 2-column F', @() gyvel_mex(Vt, Es, Ot), 'Mesh "face" simplex size must equal dimension'
  '2-column O for 3D', @() gyvel_mex(Vt, Ft, Os), 'Origin list dimension must match vertex list dimension'
  'numeric option name', @() gyvel_mex(Vt, Ft, Ot, 5, true), 'Parameter names should be char strings'
  'Hierarchical last', @() gyvel_mex(Vt, Ft, Ot, 'Hierarchical'), 'Parameter ''Hierarchical'' requires argument'
  'Hierarchical double', @() gyvel_mex(Vt, Ft, Ot, 'Hierarchical', 1), 'Parameter ''Hierarchical'' requires Logical argument'
  'Hierarchical empty logical', @() gyvel_mex(Vt, Ft, Ot, 'Hierarchical', logical([])), 'Parameter ''Hierarchical'' requires Logical argument'
  'Hierarchical in 2D', @() gyvel_mex(Vs, Es, Os, 'Hierarchical', true), 'Hierarchical only supported for dim = 3'
  'checked per value', @() gyvel_mex(Vs, Es, Os, 'Hierarchical', false, 'Hierarchical', true), 'Hierarchical only supported for dim = 3'
  'lower-case name', @() gyvel_mex(Vt, Ft, Ot, 'hierarchical', true), 'Unsupported parameter: hierarchical'
  'unknown after valid pair', @() gyvel_mex(Vt, Ft, Ot, 'Hierarchical', false, 'Leaf', 3), 'Unsupported parameter: Leaf'
  % Refusals, made after every check above.
  'int32 V', @() gyvel_mex(int32(Vt), Ft, Ot), 'Mesh vertex list must be a real, dense double matrix'
  'single V', @() gyvel_mex(single(Vt), Ft, Ot), 'Mesh vertex list must be a real, dense double matrix'
  'sparse V', @() gyvel_mex(sparse(Vt), Ft, Ot), 'Mesh vertex list must be a real, dense double matrix'
  'complex V', @() gyvel_mex(Vt + 1i, Ft, Ot), 'Mesh vertex list must be a real, dense double matrix'
  'int32 F', @() gyvel_mex(Vt, int32(Ft), Ot), 'Mesh "face" list must be a real, dense double matrix'
  'logical F', @() gyvel_mex(Vt, Ft > 0, Ot), 'Mesh "face" list must be a real, dense double matrix'
  'char O', @() gyvel_mex(Vt, Ft, 'abc'), 'Origin list must be a real, dense double matrix'
  'uint8 O in 2D', @() gyvel_mex(Vs, Es, uint8(Os)), 'Origin list must be a real, dense double matrix'
  'class refused after options', @() gyvel_mex(int32(Vt), Ft, Ot, 'bad', 1), 'Unsupported parameter: bad'
  'index 0', @() gyvel_mex(Vt, [0 2 3], Ot), 'Mesh "face" indices must be whole numbers from 1 to #V'
  'index past #V', @() gyvel_mex(Vt, [1 2 5], Ot), 'Mesh "face" indices must be whole numbers from 1 to #V'
  'fractional index', @() gyvel_mex(Vt, [1 2 2.5], Ot), 'Mesh "face" indices must be whole numbers from 1 to #V'
  'NaN index', @() gyvel_mex(Vt, [1 2 NaN], Ot), 'Mesh "face" indices must be whole numbers from 1 to #V'
  'Inf index', @() gyvel_mex(Vt, [1 Inf 2], Ot), 'Mesh "face" indices must be whole numbers from 1 to #V'
  'negative index in 2D', @() gyvel_mex(Vs, [1 -2], Os), 'Mesh "face" indices must be whole numbers from 1 to #V'
  'faces without vertices', @() gyvel_mex(zeros(0, 3), Ft, Ot), 'Mesh "face" indices must be whole numbers from 1 to #V'
};
for k = 1:rows(errors)
  vorl_expect_error(errors{k, 2}, g, errors{k, 3}, errors{k, 1});
end

% Results. 3D: 4*pi inside the outward tetrahedron, 0 outside, the same on
% both paths; reversed faces flip the sign.
W = gyvel_mex(Vt, Ft, Ot);
vorl_check(isequal(size(W), [3 1]) && isa(W, 'double') && isreal(W), 'W is #O x 1 real double');
vorl_check(abs(W - [4*pi; 0; 0]) < 1e-12, 'tetrahedron, hierarchy');
Wb = gyvel_mex(Vt, Ft, Ot, 'Hierarchical', false);
vorl_check(abs(Wb - [4*pi; 0; 0]) < 1e-12, 'tetrahedron, brute force');
vorl_check(abs(gyvel_mex(Vt, Ft(:, [1 3 2]), Ot) - [-4*pi; 0; 0]) < 1e-12, 'reversed tetrahedron');
% 2D: -2*pi inside the counter-clockwise square, with and without the
% option set to false; +2*pi for the clockwise square.
vorl_check(abs(gyvel_mex(Vs, Es, Os) - [-2*pi; 0; -2*pi]) < 1e-12, 'ccw square');
vorl_check(abs(gyvel_mex(Vs, Es, Os, 'Hierarchical', false) - [-2*pi; 0; -2*pi]) < 1e-12, 'ccw square, brute force');
vorl_check(abs(gyvel_mex(Vs, Es(:, [2 1]), Os) - [2*pi; 0; 2*pi]) < 1e-12, 'cw square');

% A torus with holes, large enough to split, and more than 1000 points so
% the point loop runs in parallel.
[Vr, Fr] = vorl_torus_mesh(24, 16);
Fr([5 40 41 300 301 302], :) = [];
rand('seed', 7);
Or = [2.8 * rand(1500, 2) - 1.4, 1.2 * rand(1500, 1) - 0.6];
Wh = gyvel_mex(Vr, Fr, Or);
Wf = gyvel_mex(Vr, Fr, Or, 'Hierarchical', false);
vorl_check(max(abs(Wh - Wf)) < 1e-9, 'torus with holes: hierarchy equals brute force');
% The closed torus: 4*pi in the tube, 0 in the hole, beside the tube
% within the box, and outside.
[Vc, Fc] = vorl_torus_mesh(24, 16);
Wc = gyvel_mex(Vc, Fc, [1 0 0; 0 1.2 0.1; 0 0 0; 1.2 1.2 0; 3 3 3]);
vorl_check(abs(Wc - [4*pi; 4*pi; 0; 0; 0]) < 1e-9, 'closed torus');

% The last value of the option wins: a closed mesh gives exactly 0 through
% the hierarchy outside the root box (empty cap), while the direct sum
% leaves rounding residue at some of these points.
far = [5 0.3 0.2; -4 2 1; 0.5 6 -3; 3 -3 2; -2 -5 -1; 7 1 1];
Wbf = gyvel_mex(Vc, Fc, far, 'Hierarchical', false);
Wlast = gyvel_mex(Vc, Fc, far, 'Hierarchical', false, 'Hierarchical', true);
vorl_check(all(Wlast == 0), 'last value wins: hierarchy gives exact zeros outside the box');
vorl_check(any(Wbf ~= 0) && max(abs(Wbf)) < 1e-12, 'brute force leaves residue there');
vorl_check(isequal(gyvel_mex(Vc, Fc, far, 'Hierarchical', true, 'Hierarchical', false), Wbf), ...
           'last value wins: brute force');
% A sparse logical value counts by its first element, not by its first
% stored entry.
sparse_values = {
  'sparse [false true]', sparse([false true]), Wbf
  'sparse false, nothing stored', sparse(false), Wbf
  'sparse [false; true]', sparse([false; true]), Wbf
  'sparse [true false]', sparse([true false]), Wlast
};
for k = 1:rows(sparse_values)
  vorl_check(isequal(gyvel_mex(Vc, Fc, far, 'Hierarchical', sparse_values{k, 2}), sparse_values{k, 3}), ...
             ['Hierarchical ' sparse_values{k, 1}]);
end

% Same numbers as the gyvel program (which always uses the hierarchy).
gyvel = vorl_program('gyvel');
if ~isempty(gyvel)
  dir = tempname(pwd());  % in the build tree, the test's working folder
  mkdir(dir);
  vorl_write_obj(fullfile(dir, 'holed_torus.obj'), Vr, Fr);
  P = Or(1:200, :);
  vorl_write_node(fullfile(dir, 'holed_torus_points.node'), P);
  [status, ~] = system(sprintf('"%s" "%s" "%s" 2>/dev/null', gyvel, ...
      fullfile(dir, 'holed_torus.obj'), fullfile(dir, 'holed_torus_points.node')));
  Wp = vorl_read_dmat(fullfile(dir, 'holed_torus_points.dmat'));
  vorl_check(status == 0 && isequal(size(Wp), [200 1]), 'gyvel program ran');
  if isequal(size(Wp), [200 1])
    vorl_check(max(abs(gyvel_mex(Vr, Fr, P) - Wp)) < 1e-9, 'hierarchy equals gyvel program');
    vorl_check(max(abs(gyvel_mex(Vr, Fr, P, 'Hierarchical', false) - Wp)) < 1e-9, ...
               'brute force equals gyvel program');
  end
  confirm_recursive_rmdir(false, 'local');
  rmdir(dir, 's');
else
  vorl_check(false, 'gyvel program not found');
end

% The same bits on 1 and 8 threads, for both paths, with enough faces and
% points that every parallel region runs. Each line: "<n> <hier> <brute>".
here = fileparts(mfilename('fullpath'));
code = ['addpath(''' here '''); [V, F] = vorl_torus_mesh(40, 30); rand(''seed'', 3); ' ...
        'O = [2.8 * rand(1200, 2) - 1.4, 1.2 * rand(1200, 1) - 0.6]; ' ...
        'W = [gyvel_mex(V, F, O), gyvel_mex(V, F, O, ''Hierarchical'', false)]; ' ...
        'printf(''%d %.17g %.17g\n'', [(1:rows(W))'', W]'');'];
timeless = @(s) regexprep(s, 'Elapsed time is [0-9.e+-]+ seconds', 'T');
one = timeless(vorl_run_plain_octave(code, {g}, 'OMP_NUM_THREADS=1'));
eight = timeless(vorl_run_plain_octave(code, {g}, 'OMP_NUM_THREADS=8'));
vorl_check(numel(regexp(one, '^\d+ \S+ \S+$', 'lineanchors')) == 1200 && strcmp(one, eight), ...
           'same bits on 1 and 8 threads');

% Inputs are not written.
V0 = Vt; F0 = Ft; O0 = Ot;
gyvel_mex(Vt, Ft, Ot);
vorl_check(isequal(Vt, V0) && isequal(Ft, F0) && isequal(Ot, O0), 'inputs unchanged');

% Output: one elapsed-time line per computed call, none without an output.
line = '^Elapsed time is [0-9.e+-]+ seconds\n$';
vorl_check(~isempty(regexp(evalc('W = gyvel_mex(Vt, Ft, Ot);'), line, 'once')), 'elapsed line, hierarchy');
vorl_check(~isempty(regexp(evalc('W = gyvel_mex(Vt, Ft, Ot, ''Hierarchical'', false);'), line, 'once')), ...
           'elapsed line, brute force');
vorl_check(~isempty(regexp(evalc('W = gyvel_mex(Vs, Es, Os);'), line, 'once')), 'elapsed line, 2D');
clear ans;
vorl_check(isempty(evalc('gyvel_mex(Vt, Ft, Ot);')), 'no output requested: nothing printed');
vorl_check(~exist('ans', 'var'), 'no output requested: nothing returned');
out = evalc('W0 = gyvel_mex(Vt, Ft, zeros(0, 3));');
vorl_check(isequal(size(W0), [0 1]), 'zero points: 0 x 1');
vorl_check(~isempty(regexp(out, line, 'once')), 'zero points: elapsed line');

% The process's own standard output (evalc would hide a doubled line):
% the elapsed-time line exactly once per call, also after an error.
out = vorl_run_plain_octave(['V = [0 0 0; 1 0 0; 0 1 0; 0 0 1]; F = [1 3 2; 1 2 4; 1 4 3; 2 3 4]; ' ...
    'W = gyvel_mex(V, F, [0.1 0.1 0.1]); try, gyvel_mex(V, F); catch, end; ' ...
    'disp(''between''); W = gyvel_mex(V, F, [0.1 0.1 0.1], ''Hierarchical'', false); ' ...
    'printf(''%.6f\n'', W / pi);'], {g});
masked = regexprep(out, 'Elapsed time is [0-9.e+-]+ seconds', 'Elapsed time is T seconds');
vorl_check(strcmp(masked, sprintf('Elapsed time is T seconds\nbetween\nElapsed time is T seconds\n4.000000\n')), ...
           sprintf('plain octave-cli output, got [%s]', out));

vorl_done();
