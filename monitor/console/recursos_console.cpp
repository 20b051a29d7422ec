// monitor/console/recursos_console.cpp — the style sheet and the script of the console's
// pages. The script asks the questions of a test action in order (a cancel runs nothing),
// runs the file and folder pickers and the certificate picker, applies the input rules as the
// user types (the server applies them again), and polls the status bar.
#include "monitor/console/recursos_console.h"

namespace orvo::monitor {

const char* const kCssConsole = R"CSS(
body{font-family:sans-serif;margin:0;display:flex;flex-direction:column;min-height:100vh;font-size:14px}
header{background:#1f4e79;color:#fff;padding:6px 12px;display:flex;justify-content:space-between;align-items:center}
header form{display:inline}
header button{margin-left:4px}
main{display:flex;flex:1}
nav{width:210px;background:#eef2f6;padding:8px}
nav a{display:block;padding:6px;color:#1f4e79;text-decoration:none}
nav a.atual{font-weight:bold;background:#d6e2ee}
section{flex:1;padding:10px 16px}
fieldset{margin-bottom:10px}
label.c{display:inline-block;width:300px;vertical-align:top}
div.l{margin:3px 0}
textarea.resp{width:100%;height:220px;font-family:monospace}
footer{background:#ddd;padding:4px 12px;display:flex;gap:24px}
footer span{min-width:120px}
.acoes button{margin:3px}
dialog{min-width:420px}
#lista{height:260px;overflow:auto;border:1px solid #aaa;margin:6px 0}
#lista div{cursor:pointer;padding:1px 4px}
#lista div.sel{background:#1f4e79;color:#fff}
table.grade{border-collapse:collapse}
table.grade td,table.grade th{border:1px solid #aaa;padding:2px 6px}
.aviso{color:#a00}
)CSS";

const char* const kJsConsole = R"JS(
(function(){
'use strict';
const token=document.querySelector('meta[name=token]').content;
function post(url,campos){
  const b=new URLSearchParams();b.append('_token',token);
  for(const [k,v] of campos) b.append(k,v);
  return fetch(url,{method:'POST',body:b,headers:{'Content-Type':'application/x-www-form-urlencoded'}});
}
// Input rules as the user types.
document.querySelectorAll('input[data-regra]').forEach(function(e){
  e.addEventListener('input',function(){
    if(e.dataset.regra==='digitos') e.value=e.value.replace(/[^0-9]/g,'');
    else if(e.dataset.regra==='margem') e.value=e.value.replace(/\./g,',').replace(/[^0-9,]/g,'');
  });
});
// Enabling rules.
const regras=[['modo_txt',['edEntTXT','edSaiTXT','cbMonitorarPasta']],['cbSenha',['edSenha']],
  ['cbLog',['edLogArq','sedLogLinhas']],['cbxSalvarArqs',['cbxPastaMensal','cbxAdicionaLiteral','cbxEmissaoPathNFe',
  'cbxSalvaCCeCancelamentoPathEvento','cbxSepararPorCNPJ','cbxSepararporModelo','cbxSalvarNFesProcessadas','edtPathNFe',
  'edtPathCan','edtPathInu','edtPathDPEC','edtPathCCe','edtPathEvento']]];
function habilitar(){
  for(const [chave,alvos] of regras){
    const c=document.getElementById(chave); if(!c) continue;
    for(const a of alvos){const e=document.getElementById(a); if(e) e.disabled=!c.checked;}
  }
  const aj=document.getElementById('cbxAjustarAut'),ag=document.getElementById('edtAguardar');
  if(aj&&ag) ag.disabled=aj.checked;
  const pm=document.getElementById('cbxPastaMensal'),ep=document.getElementById('cbxEmissaoPathNFe'),sa=document.getElementById('cbxSalvarArqs');
  if(pm&&ep) ep.disabled=!pm.checked||(sa&&!sa.checked);
}
document.querySelectorAll('input[type=checkbox],input[type=radio]').forEach(function(e){e.addEventListener('change',habilitar);});
habilitar();
const mp=document.getElementById('cbMonitorarPasta');
if(mp) mp.addEventListener('change',function(){
  const conf=document.getElementById('cbMonitorarPasta_confirmado');
  if(mp.checked){ if(confirm(mp.dataset.pergunta)) conf.value='S'; else {mp.checked=false; conf.value='';} }
});
const sn=document.getElementById('cbSenha'),se=document.getElementById('edSenha');
if(sn&&se) sn.addEventListener('change',function(){ if(!sn.checked) se.value=''; });
const cid=document.getElementById('cbCidades');
if(cid) cid.addEventListener('change',function(){
  const t=cid.value.trim(),l=t.length,uf=document.getElementById('edtEmitUF'),cod=document.getElementById('edtCodCidade');
  const cp=function(p,n){p=p<1?1:p;return t.substr(p-1,n);};
  if(uf) uf.value=cp(l-1,2); if(cod) cod.value=cp(l-9,7);
});
// Library choices and the serial number reach the components at once.
document.querySelectorAll('[data-aplicar]').forEach(function(e){
  e.addEventListener('change',function(){ post('/aplicar',[['campo',e.name],['valor',e.value]]); });
});
// The file and folder pickers.
const dlg=document.getElementById('seletor');
function escolher(pasta,filtro,soPastas){
  return new Promise(function(fim){
    const kinds=[];const partes=(filtro||'Todos os Arquivos (*.*)|*.*').split('|');
    for(let i=0;i+1<partes.length;i+=2) kinds.push([partes[i],partes[i+1]]);
    const sel=dlg.querySelector('select'),lista=dlg.querySelector('#lista'),nome=dlg.querySelector('#nome'),erro=dlg.querySelector('.aviso');
    sel.innerHTML='';kinds.forEach(function(k){const o=document.createElement('option');o.value=k[1];o.textContent=k[0];sel.appendChild(o);});
    sel.parentElement.style.display=soPastas?'none':'';
    let atual=pasta||'';nome.value='';
    function abrir(p){
      const u='/api/pasta?caminho='+encodeURIComponent(p)+'&mascara='+encodeURIComponent(soPastas?'':sel.value);
      fetch(u).then(function(r){return r.json();}).then(function(j){
        if(j.erro){erro.textContent=j.erro;return;}
        erro.textContent='';atual=j.pasta;dlg.querySelector('#pasta').textContent=j.pasta;lista.innerHTML='';
        if(j.acima){const d=document.createElement('div');d.textContent='..';d.ondblclick=function(){abrir(j.acima);};lista.appendChild(d);}
        j.pastas.forEach(function(n){const d=document.createElement('div');d.textContent='['+n+']';d.ondblclick=function(){abrir(atual+'/'+n);};
          d.onclick=function(){if(soPastas) nome.value=n;};lista.appendChild(d);});
        if(!soPastas) j.arquivos.forEach(function(n){const d=document.createElement('div');d.textContent=n;
          d.onclick=function(){nome.value=n;};d.ondblclick=function(){nome.value=n;ok();};lista.appendChild(d);});
      });
    }
    function ok(){dlg.close();fim(nome.value?atual+'/'+nome.value:(soPastas?atual:null));}
    sel.onchange=function(){abrir(atual);};
    dlg.querySelector('#ok').onclick=ok;
    dlg.querySelector('#cancelar').onclick=function(){dlg.close();fim(null);};
    abrir(atual);dlg.showModal();
  });
}
document.querySelectorAll('button[data-seletor]').forEach(function(b){
  b.addEventListener('click',function(){
    const campo=document.getElementById(b.dataset.campo);
    escolher(campo.value||b.dataset.inicio,b.dataset.filtro,b.dataset.seletor==='pasta').then(function(v){if(v!==null) campo.value=v;});
  });
});
// The certificate picker.
const bc=document.getElementById('btnCertificados');
if(bc) bc.addEventListener('click',function(){
  const d=document.getElementById('certificados');
  fetch('/api/certificados').then(function(r){return r.json();}).then(function(j){
    const t=d.querySelector('tbody');t.innerHTML='';d.querySelector('.aviso').textContent=j.erro||'';
    (j.linhas||[]).forEach(function(l){const tr=document.createElement('tr');
      l.forEach(function(c){const td=document.createElement('td');td.textContent=c;tr.appendChild(td);});
      tr.onclick=function(){t.querySelectorAll('tr').forEach(function(x){x.classList.remove('sel');});tr.classList.add('sel');d.dataset.serie=l[0];};
      t.appendChild(tr);});
    d.querySelector('#certOk').onclick=function(){d.close();if(d.dataset.serie){
      post('/certificado',[['serie',d.dataset.serie]]).then(function(){document.getElementById('edtNumSerie').value=d.dataset.serie;});}};
    d.querySelector('#certCancelar').onclick=function(){d.close();};
    d.dataset.serie='';d.showModal();
  });
});
// Test actions: the questions in order, then the run; a cancel at any question runs nothing.
function simNao(titulo,texto){
  return new Promise(function(fim){
    const d=document.getElementById('simnao');d.querySelector('h3').textContent=titulo;d.querySelector('p').textContent=texto;
    d.querySelector('#sim').onclick=function(){d.close();fim('S');};
    d.querySelector('#nao').onclick=function(){d.close();fim('N');};
    d.querySelector('#snCancelar').onclick=function(){d.close();fim(null);};
    d.showModal();
  });
}
const dadosAcoes=document.getElementById('acoes');
const acoes=dadosAcoes?JSON.parse(dadosAcoes.textContent):[];
async function executar(a){
  const respostas=[];
  for(const p of a.perguntas){
    let r=null;
    if(p.tipo==='texto') r=prompt(p.titulo+'\n'+p.prompt,p.padrao);
    else if(p.tipo==='simnao') r=await simNao(p.titulo,p.prompt);
    else r=await escolher(p.pasta,p.filtro,false);
    if(r===null) return;
    respostas.push(['r',r]);
  }
  document.getElementById('mResp').value='...';
  const res=await post('/acao/'+encodeURIComponent(a.id),respostas);
  mostrarResultado(await lerResposta(res));
}
// An answer that is no JSON (a request refused as too large, a session that ended) shows its
// reason in the answer pane instead of nothing.
function lerResposta(r){
  if((r.headers.get('Content-Type')||'').indexOf('application/json')===0) return r.json();
  if(r.status===401) return Promise.resolve({erro:'Sessão encerrada: recarregue a página e entre novamente.'});
  return r.text().then(function(t){return {erro:t||('Erro '+r.status)};});
}
function mostrarResultado(j){
  document.getElementById('mResp').value=j.resposta||j.erro||'';
  document.getElementById('status1').textContent=j.status||'';
  const area=document.getElementById('resultado');area.innerHTML='';
  if(j.colunas&&j.colunas.length){
    const t=document.createElement('table');t.className='grade';const h=document.createElement('tr');
    j.colunas.forEach(function(c){const th=document.createElement('th');th.textContent=c;h.appendChild(th);});t.appendChild(h);
    j.linhas.forEach(function(l){const tr=document.createElement('tr');l.forEach(function(c){const td=document.createElement('td');td.textContent=c;tr.appendChild(td);});t.appendChild(tr);});
    area.appendChild(t);
  }
  if(j.pdf){const f=document.createElement('iframe');f.src=j.pdf;f.width='100%';f.height='600';area.appendChild(f);}
  const x=document.getElementById('xmlView'); if(x) x.src='/xml?'+Date.now();
}
document.querySelectorAll('button[data-acao]').forEach(function(b){
  b.addEventListener('click',function(){const a=acoes.find(function(x){return x.id===b.dataset.acao;}); if(a) executar(a);});
});
const fc=document.getElementById('formComando');
if(fc) fc.addEventListener('submit',function(ev){
  ev.preventDefault();
  post('/comando',[['texto',document.getElementById('mCmd').value]]).then(lerResposta).then(mostrarResultado);
});
// The status bar.
function estado(){
  fetch('/estado').then(function(r){return r.json();}).then(function(j){
    document.getElementById('status1').textContent=j.status||'';
    document.getElementById('status2').textContent=j.processando||'';
  }).catch(function(){});
}
setInterval(estado,2000);
document.body.dataset.pronto='1';
})();
)JS";

}  // namespace orvo::monitor
