// nfse/national/nfse_r_padrao_nacional.cpp — reading a national DPS or NFS-e into the note.
#include "nfse/national/nfse_r_padrao_nacional.h"

#include "dfe/xml/xml_base.h"
#include "foundation/util_strings.h"
#include "nfse/codes/pais_moeda.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using dfe::TOrvoTipoCampo;

namespace {

void SeVazio(std::string& campo, std::string valor) {
  if (campo.empty()) campo = std::move(valor);
}

// Line breaks and tabs inside a tag ("<DPS\n\txmlns=...") become blanks: the removal of line
// breaks that follows would otherwise glue the element's name to its first attribute.
std::string BrancosDasMarcasComoEspaco(std::string texto) {
  bool dentro = false;
  char aspa = 0;
  for (char& c : texto) {
    if (aspa) {
      if (c == aspa) aspa = 0;
    } else if (c == '<') {
      dentro = true;
    } else if (c == '>') {
      dentro = false;
    } else if (dentro && (c == '"' || c == '\'')) {
      aspa = c;
    } else if (dentro && (c == '\n' || c == '\r' || c == '\t')) {
      c = ' ';
    }
  }
  return texto;
}

std::string Atributo(const dfe::TOrvoXmlNode* ANode, std::string_view ANome) {
  return ANode ? dfe::ConteudoDoAtributo(ANode->Attributes().GetItem(ANome)) : std::string();
}

}  // namespace

// ---- Document -------------------------------------------------------------------------------

bool TNFSeR_PadraoNacional::LerXml() {
  if (LeitorDoDocumento) {
    if (std::unique_ptr<TNFSeRClass> outro = LeitorDoDocumento(*this)) return LerComOLeitor(*outro);
  }
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw EOrvoNFSeException("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  Arquivo = dfe::LimparPrefixosPadrao(dfe::LimparQuebrasEMarcas(BrancosDasMarcasComoEspaco(NormatizarXml(Arquivo))));
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw EOrvoNFSeException("Arquivo xml vazio.");

  // An NFS-e is told by its text; a declaration that merely mentions "NFSe " in a description
  // still has no "infNFSe" and is read as the declaration it is.
  TNode nfse = Filho(raiz, "Nfse");
  const bool ehNFSe = Arquivo.find("NFSe ") != std::string::npos && Filho(nfse ? nfse : raiz, "infNFSe") != nullptr;
  tpXML = ehNFSe ? TtpXML::txmlNFSe : TtpXML::txmlRPS;
  NFSe->tpXML = tpXML;

  if (ehNFSe) {
    LerNFSe(raiz);
    LerCampoLink();
  } else {
    LerDPS(raiz);
  }
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
  return true;
}

void TNFSeR_PadraoNacional::ExtrairIBSCBS(TNode ANode, TIBSCBSDPS& IBSCBS) {
  if (ExtrairIBSCBSDaCidade)
    ExtrairIBSCBSDaCidade(*this, ANode, IBSCBS);
  else
    TNFSeRClass::ExtrairIBSCBS(ANode, IBSCBS);
}

bool TNFSeR_PadraoNacional::BuscarMunicipio(int ACodigo, std::string& AUF, std::string& ANome) const {
  LerMunicipioIbge(ACodigo, AUF, ANome);
  return !ANome.empty();
}

void TNFSeR_PadraoNacional::BuscarMunicipio(TNode AGrupo, std::string_view ANome, const std::string& ACodigo,
                                            std::string& AUF, std::string& ANomeMunicipio) const {
  LerMunicipioIbge(InteiroDoTexto(AGrupo, ANome, ACodigo), AUF, ANomeMunicipio);
}

std::string TNFSeR_PadraoNacional::SemQuebras(const std::string& ATexto) const {
  return foundation::SubstituirTextoRapido(ATexto, FQuebradeLinha, "\r\n");
}

// ---- NFS-e ----------------------------------------------------------------------------------

void TNFSeR_PadraoNacional::LerNFSe(TNode ARaiz) {
  TNode nfse = Filho(ARaiz, "Nfse");
  TNode no = Filho(nfse ? nfse : ARaiz, "infNFSe");
  if (!no) return;
  TinfNFSe& inf = NFSe->infNFSe;

  inf.ID = foundation::FiltrarDigitos(Atributo(no, "Id"));
  inf.xLocEmi = Texto(no, "xLocEmi");
  inf.xLocPrestacao = Texto(no, "xLocPrestacao");
  inf.nNFSe = Texto(no, "nNFSe");
  inf.cLocIncid = Inteiro(no, "cLocIncid");
  inf.xLocIncid = Texto(no, "xLocIncid");
  inf.xTribNac = Texto(no, "xTribNac");
  inf.xTribMun = Texto(no, "xTribMun");
  inf.xNBS = Texto(no, "xNBS");
  inf.verAplic = Texto(no, "verAplic");
  inf.ambGer = LerCodigo(no, "ambGer", StrParaambGer);
  inf.tpEmis = LerCodigo(no, "tpEmis", StrParatpEmis);
  inf.procEmi = LerCodigo(no, "procEmi", StrParaprocEmi);
  inf.cStat = Inteiro(no, "cStat");
  inf.dhProc = DataHora(no, "dhProc");
  inf.dhProcFuso = Fuso(no, "dhProc");
  inf.nDFSe = Texto(no, "nDFSe");

  NFSe->Servico.MunicipioIncidencia = inf.cLocIncid;
  NFSe->Servico.xMunicipioIncidencia = inf.xLocIncid;
  NFSe->DataEmissao = inf.dhProc;

  LerEmit(Filho(no, "emit"));
  LerValoresNFSe(Filho(no, "valores"));
  if (NFSe->OutrasInformacoes.empty()) NFSe->OutrasInformacoes = Texto(no, "xOutInf");

  LerDPS(Filho(no, "DPS"));

  NFSe->Numero = inf.nNFSe;
  NFSe->CodigoVerificacao = inf.ID;
  CalcularValoresNFSe();

  if (TNode ibscbs = Filho(no, "IBSCBS")) {
    ExtrairIBSCBSNfse(ibscbs, inf.IBSCBS);
    if (inf.IBSCBS.cLocalidadeIncid == 0) {
      inf.IBSCBS.cLocalidadeIncid = inf.cLocIncid;
      inf.IBSCBS.xLocalidadeIncid = inf.xLocIncid;
    }
  }

  for (const TEndereco* e : {&NFSe->Emitente.Endereco, &NFSe->Prestador.Endereco, &NFSe->Tomador.Endereco,
                             &NFSe->Intermediario.Endereco}) {
    if (e->xMunicipio == inf.xLocEmi) inf.UFLocEmi = e->UF;
  }
}

void TNFSeR_PadraoNacional::LerEmit(TNode ANode) {
  if (!ANode) return;
  TDadosPessoa& emit = NFSe->infNFSe.emit;
  emit.Identificacao.CpfCnpj = ObterCNPJCPF(ANode);
  emit.Identificacao.InscricaoMunicipal = Texto(ANode, "IM");
  emit.RazaoSocial = Texto(ANode, "xNome");
  emit.NomeFantasia = Texto(ANode, "xFant");
  if (TNode end = Filho(ANode, "enderNac")) {
    emit.Endereco.Endereco = Texto(end, "xLgr");
    emit.Endereco.Numero = Texto(end, "nro");
    emit.Endereco.Complemento = Texto(end, "xCpl");
    emit.Endereco.Bairro = Texto(end, "xBairro");
    emit.Endereco.CodigoMunicipio = Texto(end, "cMun");
    emit.Endereco.UF = Texto(end, "UF");
    emit.Endereco.CEP = Texto(end, "CEP");
    std::string uf;
    BuscarMunicipio(end, "cMun", emit.Endereco.CodigoMunicipio, uf, emit.Endereco.xMunicipio);
    if (emit.Endereco.UF.empty()) emit.Endereco.UF = uf;
  }
  emit.Contato.Telefone = Texto(ANode, "fone");
  emit.Contato.Email = Texto(ANode, "email");

  PrestadorDoEmitente();
}

void TNFSeR_PadraoNacional::PrestadorDoEmitente() {
  const TDadosPessoa& e = NFSe->infNFSe.emit;
  TDadosPrestador& p = NFSe->Prestador;
  p.IdentificacaoPrestador.CpfCnpj = e.Identificacao.CpfCnpj;
  p.IdentificacaoPrestador.InscricaoMunicipal = e.Identificacao.InscricaoMunicipal;
  p.RazaoSocial = e.RazaoSocial;
  p.NomeFantasia = e.NomeFantasia;
  p.Endereco.Endereco = e.Endereco.Endereco;
  p.Endereco.Numero = e.Endereco.Numero;
  p.Endereco.Complemento = e.Endereco.Complemento;
  p.Endereco.Bairro = e.Endereco.Bairro;
  p.Endereco.UF = e.Endereco.UF;
  p.Endereco.CEP = e.Endereco.CEP;
  p.Endereco.CodigoMunicipio = e.Endereco.CodigoMunicipio;
  p.Endereco.xMunicipio = e.Endereco.xMunicipio;
  p.Contato.Telefone = e.Contato.Telefone;
  p.Contato.Email = e.Contato.Email;
}

void TNFSeR_PadraoNacional::LerValoresNFSe(TNode ANode) {
  if (!ANode) return;
  TValoresNfse& calc = NFSe->infNFSe.valores;
  calc.vCalcDR = Decimal(ANode, "vCalcDR");
  calc.tpBM = Texto(ANode, "tpBM");
  calc.vCalcBM = Decimal(ANode, "vCalcBM");
  calc.BaseCalculo = Decimal(ANode, "vBC");
  calc.Aliquota = Decimal(ANode, "pAliqAplic");
  calc.ValorIss = Decimal(ANode, "vISSQN");
  calc.vTotalRet = Decimal(ANode, "vTotalRet");
  calc.ValorLiquidoNfse = Decimal(ANode, "vLiq");
  NFSe->OutrasInformacoes = SemQuebras(Texto(ANode, "xOutInf"));

  TValores& v = NFSe->Servico.Valores;
  v.BaseCalculo = calc.BaseCalculo;
  v.Aliquota = calc.Aliquota;
  v.ValorIss = calc.ValorIss;
  v.ValorIssRetido = calc.ValorIss;
  v.RetencoesFederais = calc.vTotalRet;
  v.ValorLiquidoNfse = calc.ValorLiquidoNfse;
}

double TNFSeR_PadraoNacional::SomaDasRetencoes() const {
  const TValores& v = NFSe->Servico.Valores;
  double soma = v.ValorInss + v.ValorIr;
  using enum TtpRetPisCofins;
  switch (v.tribFed.tpRetPisCofins) {
    case trpiscofinscsllNaoRetido: break;
    case trpiscofinsRetidocsllNaoRetido: soma += v.ValorPis + v.ValorCofins; break;
    case trPisRetidoCofinsCsllNaoRetido: soma += v.ValorPis; break;
    case trCofinsRetidoPisCsllNaoRetido: soma += v.ValorCofins; break;
    case trCofinsCsllRetidoPisNaoRetido: soma += v.ValorCofins + v.ValorCsll; break;
    case trCsllRetidoPisCofinsNaoRetido: soma += v.ValorCsll; break;
    case trPisCsllRetidoCofinsNaoRetido: soma += v.ValorPis + v.ValorCsll; break;
    default: soma += v.ValorPis + v.ValorCofins + v.ValorCsll; break;
  }
  return soma;
}

void TNFSeR_PadraoNacional::CalcularValoresNFSe() {
  TValores& v = NFSe->Servico.Valores;
  if (v.BaseCalculo == 0) v.BaseCalculo = NFSe->infNFSe.valores.BaseCalculo;
  if (v.RetencoesFederais == 0) v.RetencoesFederais = SomaDasRetencoes();
  if (v.ValorLiquidoNfse == 0) {
    v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes - v.ValorIssRetido -
                         v.DescontoIncondicionado - v.DescontoCondicionado;
  }
  if (v.ValorTotalNotaFiscal == 0) {
    v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  }
  v.RetencoesFederais -= v.ValorIssRetido;
}

// ---- DPS ------------------------------------------------------------------------------------

void TNFSeR_PadraoNacional::LerDPS(TNode APai) {
  TNode no = Filho(APai, "infDPS");
  if (!no) return;

  // The id without its "DPS" letters; a series that is not numeric keeps its letters.
  std::string id = Atributo(no, "Id");
  if (id.starts_with("DPS")) id.erase(0, 3);
  NFSe->InfID.ID = id;

  NFSe->DataEmissaoRps = DataHora(no, "dhEmi");
  NFSe->DataEmissaoRpsFuso = Fuso(no, "dhEmi");
  NFSe->DataEmissao = NFSe->DataEmissaoRps;
  NFSe->verAplic = Texto(no, "verAplic");
  NFSe->IdentificacaoRps.Serie = Texto(no, "serie");
  NFSe->IdentificacaoRps.Numero = Texto(no, "nDPS");
  NFSe->Competencia = Data(no, "dCompet");
  NFSe->tpEmit = LerCodigo(no, "tpEmit", StrParatpEmit);
  NFSe->cMotivoEmisTI = StrParacMotivoEmisTI(Texto(no, "cMotivoEmisTI"));
  NFSe->cLocEmi = Texto(no, "cLocEmi");
  NFSe->Producao = LerCodigoDoProvedor(no, "tpAmb", &IOrvoNFSeXProvider::StrToSimNao);

  LerSubst(Filho(no, "subst"));
  LerPrest(Filho(no, "prest"));
  if (TNode toma = Filho(no, "toma")) {
    TDadosTomador& t = NFSe->Tomador;
    LerParte(toma, t.IdentificacaoTomador, t.RazaoSocial, t.Endereco, t.Contato);
  }
  if (TNode interm = Filho(no, "interm")) {
    TDadosIntermediario& i = NFSe->Intermediario;
    LerParte(interm, i.Identificacao, i.RazaoSocial, i.Endereco, i.Contato);
  }
  LerServ(Filho(no, "serv"));
  LerValores(Filho(no, "valores"));
  if (TNode ibscbs = Filho(no, "IBSCBS")) ExtrairIBSCBS(ibscbs, NFSe->IBSCBS);
}

void TNFSeR_PadraoNacional::LerSubst(TNode ANode) {
  if (!ANode) return;
  TSubstituicao& s = NFSe->subst;
  s.chSubstda = Texto(ANode, "chSubstda");
  s.cMotivo = LerCodigo(ANode, "cMotivo", StrParacMotivo);
  s.xMotivo = Texto(ANode, "xMotivo");
  NFSe->NfseSubstituida = s.chSubstda.size() > 23 ? s.chSubstda.substr(23, 13) : std::string();
  NFSe->OutrasInformacoes += "\r\nChave da NFSe Substituida: " + s.chSubstda;
}

void TNFSeR_PadraoNacional::LerPrest(TNode ANode) {
  if (!ANode) return;
  // In an NFS-e the provider was filled from "emit", which wins: only empty fields are read.
  TDadosPrestador& p = NFSe->Prestador;
  TIdentificacao& id = p.IdentificacaoPrestador;
  SeVazio(id.CpfCnpj, ObterCNPJCPF(ANode));
  if (id.CpfCnpj.empty()) SeVazio(id.Nif, Texto(ANode, "NIF"));
  if (id.Nif.empty()) id.cNaoNIF = LerCodigo(ANode, "cNaoNIF", StrParaNaoNIF);
  id.CAEPF = Texto(ANode, "CAEPF");
  SeVazio(id.InscricaoMunicipal, Texto(ANode, "IM"));
  SeVazio(p.RazaoSocial, Texto(ANode, "xNome"));

  if (TNode end = Filho(ANode, "end")) {
    TEndereco& e = p.Endereco;
    if (TNode nac = Filho(end, "endNac")) {
      SeVazio(e.CodigoMunicipio, Texto(nac, "cMun"));
      SeVazio(e.CEP, Texto(nac, "CEP"));
      std::string uf, nome;
      BuscarMunicipio(nac, "cMun", e.CodigoMunicipio, uf, nome);
      SeVazio(e.xMunicipio, nome);
      SeVazio(e.UF, uf);
    }
    if (TNode ext = Filho(end, "endExt")) {
      if (e.CodigoPais == 0) e.CodigoPais = SiglaPaisParaCodigoBacen(Texto(ext, "cPais"));
      SeVazio(e.CEP, Texto(ext, "cEndPost"));
      SeVazio(e.xMunicipio, Texto(ext, "xCidade"));
      SeVazio(e.UF, Texto(ext, "xEstProvReg"));
    }
    SeVazio(e.Endereco, Texto(end, "xLgr"));
    SeVazio(e.Numero, Texto(end, "nro"));
    SeVazio(e.Complemento, Texto(end, "xCpl"));
    SeVazio(e.Bairro, Texto(end, "xBairro"));
  }
  SeVazio(p.Contato.Telefone, Texto(ANode, "fone"));
  SeVazio(p.Contato.Email, Texto(ANode, "email"));

  if (TNode reg = Filho(ANode, "regTrib")) {
    NFSe->OptanteSN = LerCodigo(reg, "opSimpNac", StrParaOptanteSN);
    NFSe->RegimeApuracaoSN = LerCodigo(reg, "regApTribSN", StrParaRegimeApuracaoSN);
    // The layout's "0" is no special regime, which a provider's table may hold as the empty code.
    NFSe->RegimeEspecialTributacao =
        Texto(reg, "regEspTrib") == "0"
            ? TnfseRegimeEspecialTributacao::retNenhum
            : LerCodigoDoProvedor(reg, "regEspTrib", &IOrvoNFSeXProvider::StrToRegimeEspecialTributacao);
  }
}

void TNFSeR_PadraoNacional::LerParte(TNode ANode, TIdentificacao& AId, std::string& ARazaoSocial,
                                     TEndereco& AEndereco, TContato& AContato, bool ABuscarNome) {
  AId.CpfCnpj = ObterCNPJCPF(ANode);
  if (AId.CpfCnpj.empty()) AId.Nif = Texto(ANode, "NIF");
  if (AId.Nif.empty()) AId.cNaoNIF = LerCodigo(ANode, "cNaoNIF", StrParaNaoNIF);
  AId.CAEPF = Texto(ANode, "CAEPF");
  AId.InscricaoMunicipal = Texto(ANode, "IM");
  ARazaoSocial = Texto(ANode, "xNome");
  LerEnderecoParte(Filho(ANode, "end"), AEndereco, ABuscarNome);
  AContato.Telefone = Texto(ANode, "fone");
  AContato.Email = Texto(ANode, "email");
}

void TNFSeR_PadraoNacional::LerEnderecoParte(TNode ANode, TEndereco& e, bool ABuscarNome) {
  if (!ANode) return;
  if (TNode nac = Filho(ANode, "endNac")) {
    e.CodigoMunicipio = Texto(nac, "cMun");
    e.CEP = Texto(nac, "CEP");
    if (ABuscarNome) {
      std::string uf;
      BuscarMunicipio(nac, "cMun", e.CodigoMunicipio, uf, e.xMunicipio);
      if (e.UF.empty()) e.UF = uf;
    }
  }
  if (TNode ext = Filho(ANode, "endExt")) {
    e.CodigoPais = SiglaPaisParaCodigoBacen(Texto(ext, "cPais"));
    e.CEP = Texto(ext, "cEndPost");
    e.xMunicipio = Texto(ext, "xCidade");
    e.UF = Texto(ext, "xEstProvReg");
  }
  LerRua(ANode, e);
}

void TNFSeR_PadraoNacional::LerEnderecoSimples(TNode ANode, TEndereco& e) {
  if (!ANode) return;
  e.CEP = Texto(ANode, "CEP");
  if (TNode ext = Filho(ANode, "endExt")) {
    e.CEP = Texto(ext, "cEndPost");
    e.xMunicipio = Texto(ext, "xCidade");
    e.UF = Texto(ext, "xEstProvReg");
  }
  LerRua(ANode, e);
}

void TNFSeR_PadraoNacional::LerRua(TNode ANode, TEndereco& e) {
  e.Endereco = Texto(ANode, "xLgr");
  e.Numero = Texto(ANode, "nro");
  e.Complemento = Texto(ANode, "xCpl");
  e.Bairro = Texto(ANode, "xBairro");
}

// ---- serv -----------------------------------------------------------------------------------

void TNFSeR_PadraoNacional::LerServ(TNode ANode) {
  if (!ANode) return;
  TDadosServico& s = NFSe->Servico;

  if (TNode loc = Filho(ANode, "locPrest")) {
    s.CodigoMunicipio = Texto(loc, "cLocPrestacao");
    s.CodigoPais = SiglaPaisParaCodigoBacen(Texto(loc, "cPaisPrestacao"));
    std::string uf, nome;
    BuscarMunicipio(loc, "cLocPrestacao", s.CodigoMunicipio, uf, nome);
    s.MunicipioPrestacaoServico = nome + "/" + uf;
  }

  if (TNode cserv = Filho(ANode, "cServ")) {
    s.ItemListaServico = Texto(cserv, "cTribNac");
    s.xItemListaServico = !NFSe->infNFSe.xTribNac.empty() ? NFSe->infNFSe.xTribNac
                                                          : BuscarDescricaoServico(s.ItemListaServico);
    s.CodigoTributacaoMunicipio = Texto(cserv, "cTribMun");
    s.DiscriminacaoLida = Texto(cserv, "xDescServ");
    s.Discriminacao = SemQuebras(s.DiscriminacaoLida);
    s.CodigoNBS = Texto(cserv, "cNBS");
    s.CodigoInterContr = Texto(cserv, "cIntContrib");
  }

  if (TNode ce = Filho(ANode, "comExt")) {
    TComExterior& c = s.comExt;
    c.mdPrestacao = LerCodigo(ce, "mdPrestacao", StrParamdPrestacao);
    c.vincPrest = LerCodigo(ce, "vincPrest", StrParavincPrest);
    c.tpMoeda = Inteiro(ce, "tpMoeda");
    c.vServMoeda = Decimal(ce, "vServMoeda");
    c.mecAFComexP = LerCodigo(ce, "mecAFComexP", StrParamecAFComexP);
    c.mecAFComexT = LerCodigo(ce, "mecAFComexT", StrParamecAFComexT);
    c.movTempBens = LerCodigo(ce, "movTempBens", StrParaMovTempBens);
    c.nDI = Texto(ce, "nDI");
    c.nRE = Texto(ce, "nRE");
    c.mdic = Inteiro(ce, "mdic");
  }

  if (TNode loc = Filho(ANode, "lsadppu")) {
    TLocacao& l = s.Locacao;
    l.categ = LerCodigo(loc, "categ", StrParacateg);
    l.objeto = LerCodigo(loc, "objeto", StrParaobjeto);
    l.extensao = Texto(loc, "extensao");
    l.nPostes = Inteiro(loc, "nPostes");
  }

  if (TNode obra = Filho(ANode, "obra")) {
    TDadosConstrucaoCivil& c = NFSe->ConstrucaoCivil;
    c.CodigoObra = Texto(obra, "cObra");
    c.inscImobFisc = Texto(obra, "inscImobFisc");
    // The property code written for a site without a work code is read back with it.
    c.Cib = Inteiro(obra, "cCIB");
    LerEnderecoSimples(Filho(obra, "end"), c.Endereco);
  }

  if (TNode evento = Filho(ANode, "atvEvento")) {
    TEvento& e = s.Evento;
    e.xNome = Texto(evento, "xNome");
    e.dtIni = Data(evento, "dtIni");
    e.dtFim = Data(evento, "dtFim");
    e.idAtvEvt = Texto(evento, "idAtvEvt");
    LerEnderecoSimples(Filho(evento, "end"), e.Endereco);
  }

  if (TNode rod = Filho(ANode, "explRod")) {
    TExplRod& r = s.ExplRod;
    r.categVeic = LerCodigo(rod, "categVeic", StrParacategVeic);
    r.nEixos = Inteiro(rod, "nEixos");
    r.rodagem = LerCodigo(rod, "rodagem", StrPararodagem);
    r.sentido = Texto(rod, "sentido");
    r.placa = Texto(rod, "placa");
    r.codAcessoPed = Texto(rod, "codAcessoPed");
    r.codContrato = Texto(rod, "codContrato");
  }

  if (TNode info = Filho(ANode, "infoCompl")) {
    TinfoCompl& i = s.infoCompl;
    i.idDocTec = Texto(info, "idDocTec");
    i.docRef = Texto(info, "docRef");
    i.xPed = Texto(info, "xPed");
    if (TNode itens = Filho(info, "gItemPed")) {
      for (TNode item : itens->Childrens()) {
        if (item->LocalName() == "xItemPed") {
          i.gItemPed.New()->xItemPed = rtl::VarToStr(ObterConteudo(item, TOrvoTipoCampo::tcStr));
        }
      }
    }
    i.xInfComp = SemQuebras(Texto(info, "xInfComp"));
    // The environment may give the declaration's complementary information again as the note's
    // own further information: the note then holds it once.
    const auto semCR = [](std::string t) { return foundation::SubstituirTextoRapido(t, "\r", ""); };
    if (!i.xInfComp.empty() && semCR(NFSe->OutrasInformacoes).find(semCR(i.xInfComp)) == std::string::npos)
      NFSe->OutrasInformacoes += (NFSe->OutrasInformacoes.empty() ? "" : "\r\n") + i.xInfComp;
  }
}

// ---- valores --------------------------------------------------------------------------------

void TNFSeR_PadraoNacional::LerValores(TNode ANode) {
  if (!ANode) return;
  TValores& v = NFSe->Servico.Valores;
  if (TNode prest = Filho(ANode, "vServPrest")) {
    v.ValorRecebido = Decimal(prest, "vReceb");
    v.ValorServicos = Decimal(prest, "vServ");
  }
  if (TNode desc = Filho(ANode, "vDescCondIncond")) {
    v.DescontoIncondicionado = Decimal(desc, "vDescIncond");
    v.DescontoCondicionado = Decimal(desc, "vDescCond");
  }
  if (TNode ded = Filho(ANode, "vDedRed")) {
    v.AliquotaDeducoes = Decimal(ded, "pDR");
    v.ValorDeducoes = Decimal(ded, "vDR");
    if (v.ValorDeducoes == 0 && NFSe->infNFSe.valores.vCalcDR > 0) v.ValorDeducoes = NFSe->infNFSe.valores.vCalcDR;
    LerDocDedRed(Filho(ded, "documentos"));
  }
  if (TNode trib = Filho(ANode, "trib")) {
    LerTribMun(Filho(trib, "tribMun"));
    LerTribFed(Filho(trib, "tribFed"));
    LerTotTrib(Filho(trib, "totTrib"));
  }
}

void TNFSeR_PadraoNacional::LerDocDedRed(TNode ANode) {
  if (!ANode) return;
  for (TNode doc : ANode->Childrens()) {
    if (doc->LocalName() != "docDedRed") continue;
    TDocDeducaoCollectionItem& d = *NFSe->Servico.Valores.DocDeducao.New();
    d.chNFSe = Texto(doc, "chNFSe");
    d.chNFe = Texto(doc, "chNFe");
    if (TNode mun = Filho(doc, "NFSeMun")) {
      d.NFSeMun.cMunNFSeMun = Texto(mun, "cMunNFSeMun");
      d.NFSeMun.nNFSeMun = Texto(mun, "nNFSeMun");
      d.NFSeMun.cVerifNFSeMun = Texto(mun, "cVerifNFSeMun");
    }
    if (TNode nfs = Filho(doc, "NFNFS")) {
      d.NFNFS.nNFS = Texto(nfs, "nNFS");
      d.NFNFS.modNFS = Texto(nfs, "modNFS");
      d.NFNFS.serieNFS = Texto(nfs, "serieNFS");
    }
    d.nDocFisc = Texto(doc, "nDocFisc");
    d.nDoc = Texto(doc, "nDoc");
    d.tpDedRed = LerCodigoDoProvedor(doc, "tpDedRed", &IOrvoNFSeXProvider::StrTotpDedRed);
    d.xDescOutDed = Texto(doc, "xDescOutDed");
    d.dtEmiDoc = Data(doc, "dtEmiDoc");
    d.vDedutivelRedutivel = Decimal(doc, "vDedutivelRedutivel");
    d.vDeducaoReducao = Decimal(doc, "vDeducaoReducao");
    if (TNode fornec = Filho(doc, "fornec")) {
      // A supplier's address is read without looking its municipality up.
      LerParte(fornec, d.fornec.Identificacao, d.fornec.RazaoSocial, d.fornec.Endereco, d.fornec.Contato, false);
    }
  }
}

void TNFSeR_PadraoNacional::LerTribMun(TNode ANode) { LerGrupoTribMun(ANode, NFSe->infNFSe.valores.ValorIss); }

void TNFSeR_PadraoNacional::LerTribFed(TNode ANode) { LerGrupoTribFed(ANode, false); }

void TNFSeR_PadraoNacional::LerTotTrib(TNode ANode) { LerGrupoTotTrib(ANode); }

}  // namespace orvo::nfse
