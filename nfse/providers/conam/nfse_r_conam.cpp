// nfse/providers/conam/nfse_r_conam.cpp — Conam's NFS-e and RPS records and its INI form into the
// note.
#include "nfse/providers/conam/nfse_r_conam.h"

#include <stdexcept>

#include "foundation/base.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse {

namespace {

// The street to the state of an address section: the keys every Conam address shares.
void LerEnderecoIniConam(const rtl::TMemIniFile& AIni, const char* ASecao, TEndereco& e) {
  e.Endereco = AIni.ReadString(ASecao, "Logradouro", "");
  e.Numero = AIni.ReadString(ASecao, "Numero", "");
  e.Complemento = AIni.ReadString(ASecao, "Complemento", "");
  e.Bairro = AIni.ReadString(ASecao, "Bairro", "");
  e.CEP = AIni.ReadString(ASecao, "CEP", "");
  e.xMunicipio = AIni.ReadString(ASecao, "xMunicipio", "");
  e.UF = AIni.ReadString(ASecao, "UF", "");
}

void ConcluirTotaisConam(TValores& v) {
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

}  // namespace

rtl::TDateTime TNFSeR_Conam::DataConam(TNode ANode, std::string_view ANome, bool AComHora) {
  const std::string texto = Texto(ANode, ANome);
  rtl::TDateTime valor = 0;
  const bool lida = AComHora ? rtl::TryStrToDateTime(texto, valor, rtl::BrazilianFormatSettings())
                             : rtl::TryStrToDate(texto, valor, rtl::BrazilianFormatSettings());
  if (!lida) CampoInvalido(ANode, ANome, Filho(ANode, ANome));
  return valor;
}

bool TNFSeR_Conam::LerXml() {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  Arquivo = NormatizarXml(Arquivo);
  if (!TemElementoXml(Arquivo)) throw std::runtime_error("Arquivo xml vazio.");
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw std::runtime_error("Arquivo xml vazio.");
  // The writer's RPS is a record at the root; the city's NFS-e comes under a root of its own
  // ("Reg20" as the batch query stores it).
  tpXML = raiz->LocalName() == "Reg20Item" ? TtpXML::txmlRPS : TtpXML::txmlNFSe;
  NFSe->tpXML = tpXML;
  const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
  return ok;
}

// ---- The NFS-e -----------------------------------------------------------------------------------

bool TNFSeR_Conam::LerXmlNfse(TNode ANode) {
  TNode reg = Filho(ANode, "Reg20Item");
  if (!reg) reg = Filho(ANode, "CompNfse");
  if (!reg && ANode->LocalName() == "CompNfse") reg = ANode;
  if (!reg) return true;
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  n.SituacaoNfse = TStatusNFSe::snNormal;
  n.Numero = Texto(reg, "NumNf");
  n.SeriePrestacao = Texto(reg, "SerNf");
  // The codes the city writes, each with what it means; a text outside them stops the reading
  // naming its element. No text reads as a record without the element always did.
  // The note's situation: "1" in force, "2" cancelled.
  n.SituacaoNfse = LerCodigoDaLista(reg, "SitNf", {{"1", TStatusNFSe::snNormal}, {"2", TStatusNFSe::snCancelado}},
                                    TStatusNFSe::snNormal);
  n.MotivoCancelamento = Texto(reg, "MotivoCncNf");
  const char* emissao = Texto(reg, "DtEmi").empty() ? "DtEmiNf" : "DtEmi";
  if (!Texto(reg, emissao).empty()) n.DataEmissao = n.Competencia = DataConam(reg, emissao);
  // A record without the RPS date still carries the note: it reads with the zero date.
  n.DataEmissaoRps = Texto(reg, "DtEmiRps").empty() ? 0 : DataConam(reg, "DtEmiRps");
  // When the note was generated; a record without it gives none.
  n.dhRecebimento = Texto(reg, "DtHrGerNf").empty() ? 0 : DataConam(reg, "DtHrGerNf", true);
  n.IdentificacaoRps.Numero = Texto(reg, "NumRps");
  n.IdentificacaoRps.Serie = Texto(reg, "SerRps");
  n.InfID.ID = foundation::FiltrarDigitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  n.CodigoVerificacao = Texto(reg, "CodVernf");
  // The provider's taxation: "SN" the Simples Nacional, "NA" none of it.
  n.OptanteSimplesNacional =
      LerCodigoDaLista(reg, "TipoTribPre", {{"SN", TnfseSimNao::snSim}, {"NA", TnfseSimNao::snNao}}, TnfseSimNao::snNao);
  if (const std::string adesao = Texto(reg, "DtAdeSN"); !adesao.empty() && adesao != "/  /")
    n.DataOptanteSimplesNacional = DataConam(reg, "DtAdeSN");

  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = Texto(reg, "RazSocPre");
  p.IdentificacaoPrestador.CpfCnpj = Texto(reg, "CpfCnpjPre");
  p.IdentificacaoPrestador.InscricaoEstadual = Texto(reg, "IEPr");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(reg, "CodCadBic");
  p.Endereco.Endereco = Texto(reg, "LogPre");
  p.Endereco.Numero = Texto(reg, "NumEndPre");
  p.Endereco.Bairro = Texto(reg, "BairroPre");
  p.Endereco.Complemento = Texto(reg, "ComplEndPre");
  p.Endereco.xMunicipio = Texto(reg, "MunPre");
  p.Endereco.CEP = Texto(reg, "CepPre");
  p.Endereco.UF = Texto(reg, "SiglaUFPre");

  n.Servico.Discriminacao = TextoComQuebras(reg, "DiscrSrv");
  n.Servico.ItemListaServico = Texto(reg, "CodSrv");
  n.Servico.xItemListaServico = BuscarDescricaoServico(n.Servico.ItemListaServico);
  const double retido = Decimal(reg, "VlIssRet");
  TValoresNfse& vn = n.ValoresNfse;
  vn.ValorLiquidoNfse = Decimal(reg, "VlNFS");
  if (retido > 0) vn.ValorLiquidoNfse -= retido;
  vn.BaseCalculo = Decimal(reg, "VlBasCalc");
  vn.Aliquota = Decimal(reg, "AlqIss");
  vn.ValorIss = Decimal(reg, "VlIss");
  v.ValorServicos = vn.ValorLiquidoNfse;
  v.BaseCalculo = vn.BaseCalculo;
  v.Aliquota = vn.Aliquota;
  v.ValorIssRetido = retido;
  v.IssRetido = retido > 0 ? TnfseSituacaoTributaria::stRetencao : TnfseSituacaoTributaria::stNormal;
  v.ValorIss = retido > 0 ? 0 : vn.ValorIss;
  v.ValorDeducoes = Decimal(reg, "VlDed");
  v.JustificativaDeducao = Texto(reg, "DiscrDed");

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(reg, "RazSocTom");
  t.IdentificacaoTomador.CpfCnpj = Texto(reg, "CpfCnpjTom");
  LerEnderecoTomador(reg);
  ConcluirTotaisConam(v);
  ExtrairReg30(reg);
  LerCampoLink();
  return true;
}

void TNFSeR_Conam::LerEnderecoTomador(TNode ANode) {
  TEndereco& e = NFSe->Tomador.Endereco;
  e.Endereco = Texto(ANode, "LogTom");
  e.Numero = Texto(ANode, "NumEndTom");
  e.Complemento = Texto(ANode, "ComplEndTom");
  e.Bairro = Texto(ANode, "BairroTom");
  e.xMunicipio = Texto(ANode, "MunTom");
  e.UF = Texto(ANode, "SiglaUFTom");
  e.CEP = Texto(ANode, "CepTom");
}

void TNFSeR_Conam::ExtrairReg30(TNode ANode) {
  TNode reg30 = Filho(ANode, "Reg30");
  if (!reg30) return;
  TValores& v = NFSe->Servico.Valores;
  for (const dfe::TOrvoXmlNode* item : reg30->Childrens().FindAllAnyNs("Reg30Item")) {
    const std::string sigla = Texto(item, "TributoSigla");
    const double aliquota = Decimal(item, "TributoAliquota");
    const double valor = Decimal(item, "TributoValor");
    if (sigla == "PIS") {
      v.AliquotaPis = aliquota;
      v.ValorPis = valor;
    } else if (sigla == "COFINS") {
      v.AliquotaCofins = aliquota;
      v.ValorCofins = valor;
    } else if (sigla == "CSLL") {
      v.AliquotaCsll = aliquota;
      v.ValorCsll = valor;
    } else if (sigla == "INSS") {
      v.AliquotaInss = aliquota;
      v.ValorInss = valor;
    } else if (sigla == "IR") {
      v.AliquotaIr = aliquota;
      v.ValorIr = valor;
    } else {
      continue;
    }
    v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  }
}

// ---- The RPS -------------------------------------------------------------------------------------

bool TNFSeR_Conam::LerXmlRps(TNode ANode) {
  TNFSe& n = *NFSe;
  TValores& v = n.Servico.Valores;
  n.IdentificacaoRps.Tipo = Texto(ANode, "TipoNFS") == "RPS" ? TTipoRPS::trRPS : TTipoRPS::trNone;
  n.IdentificacaoRps.Numero = Texto(ANode, "NumRps");
  n.IdentificacaoRps.Serie = Texto(ANode, "SerRps");
  if (!Texto(ANode, "DtEmi").empty()) {
    n.DataEmissaoRps = DataConam(ANode, "DtEmi");
    // The RPS is issued on the day it carries: the note's issue and competence dates are that day.
    n.DataEmissao = n.Competencia = n.DataEmissaoRps;
  }
  n.Servico.ItemListaServico = Texto(ANode, "CodSrv");
  n.Servico.Discriminacao = TextoComQuebras(ANode, "DiscrSrv");
  // The ISS withheld at the source: "SIM" or "NAO".
  v.IssRetido = LerCodigoDaLista(
      ANode, "RetFonte", {{"SIM", TnfseSituacaoTributaria::stRetencao}, {"NAO", TnfseSituacaoTributaria::stNormal}},
      TnfseSituacaoTributaria::stRetencao);
  v.ValorServicos = Decimal(ANode, "VlNFS");
  v.ValorDeducoes = Decimal(ANode, "VlDed");
  v.JustificativaDeducao = TextoComQuebras(ANode, "DiscrDed");
  v.BaseCalculo = Decimal(ANode, "VlBasCalc");
  v.Aliquota = Decimal(ANode, "AlqIss");
  v.ValorIss = Decimal(ANode, "VlIss");
  v.ValorIssRetido = Decimal(ANode, "VlIssRet");

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(ANode, "RazSocTom");
  t.IdentificacaoTomador.CpfCnpj = Texto(ANode, "CpfCnpTom");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(ANode, "InscricaoMunicipal");
  t.Endereco.TipoLogradouro = Texto(ANode, "TipoLogtom");
  LerEnderecoTomador(ANode);
  t.Contato.Telefone = Texto(ANode, "Telefone");
  t.Contato.Email = Texto(ANode, "Email1");

  TEndereco& p = n.Prestador.Endereco;
  p.Endereco = Texto(ANode, "LogLocPre");
  n.LogradouLocalPrestacaoServico = p.Endereco != t.Endereco.Endereco ? TLogradouroLocalPrestacaoServico::llpPrestador
                                                                      : TLogradouroLocalPrestacaoServico::llpTomador;
  p.TipoLogradouro = Texto(ANode, "TipoLogLocPre");
  p.Numero = Texto(ANode, "NumEndLocPre");
  p.Complemento = Texto(ANode, "ComplEndLocPre");
  p.Bairro = Texto(ANode, "BairroLocPre");
  p.xMunicipio = Texto(ANode, "MunLocPre");
  p.UF = Texto(ANode, "SiglaUFLocpre");
  p.CEP = Texto(ANode, "CepLocPre");
  for (const char* tag : {"Email2", "Email3"})
    if (const std::string email = Texto(ANode, tag); !email.empty()) n.email.New()->emailCC = email;
  ConcluirTotaisConam(v);
  ExtrairReg30(ANode);
  return true;
}

// ---- The INI form --------------------------------------------------------------------------------

bool TNFSeR_Conam::LerIni() {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(Arquivo, ini);
  if (ini.ReadString("IdentificacaoNFSe", "TipoXML", "") == "NFSE")
    LerIniNfse(ini);
  else
    LerIniRps(ini);
  return true;
}

void TNFSeR_Conam::LerIniNfse(const rtl::TMemIniFile& AINIRec) {
  tpXML = NFSe->tpXML = TtpXML::txmlNFSe;
  LerSecaoIdentificacaoNFSe(AINIRec);
  LerSecaoIdentificacaoRps(AINIRec);
  LerSecaoServico(AINIRec);
  LerSecaoValores(AINIRec);
  LerSecaoTomador(AINIRec);
  LerSecaoPrestador(AINIRec);
  LerSecaoEmail(AINIRec);
  LerSecaoValoresNFSe(AINIRec);
  LerSecaotribFederal(AINIRec);
  TValores& v = NFSe->Servico.Valores;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  ConcluirTotaisConam(v);
}

void TNFSeR_Conam::LerIniRps(const rtl::TMemIniFile& AINIRec) {
  tpXML = NFSe->tpXML = TtpXML::txmlRPS;
  LerSecaoIdentificacaoNFSe(AINIRec);
  LerSecaoIdentificacaoRps(AINIRec);
  LerSecaoServico(AINIRec);
  LerSecaoValores(AINIRec);
  LerSecaoTomador(AINIRec);
  LerSecaoPrestador(AINIRec);
  LerSecaoEmail(AINIRec);
  LerSecaotribFederal(AINIRec);
  LerSecaoIBSCBSDPS(AINIRec, NFSe->IBSCBS);
}

void TNFSeR_Conam::LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec) {
  const char* s = "IdentificacaoNFSe";
  if (!AINIRec.SectionExists(s)) return;
  TNFSe& n = *NFSe;
  const std::string local = AINIRec.ReadString(s, "LogradouLocalPrestacaoServico", "1");
  if (local == "1")
    n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpTomador;
  else if (local == "2")
    n.LogradouLocalPrestacaoServico = TLogradouroLocalPrestacaoServico::llpPrestador;
  else
    throw foundation::EOrvoException("Valor string inválido para TLogradouroLocalPrestacaoServico: " + local);
  if (tpXML != TtpXML::txmlNFSe) return;
  n.Numero = AINIRec.ReadString(s, "Numero", "");
  n.SeriePrestacao = AINIRec.ReadString(s, "SeriePrestacao", "");
  n.SituacaoNfse = ini::CodigoDoIni(AINIRec, s, "StatusNFSe", "", StrParaStatusNFSe);
  n.MotivoCancelamento = AINIRec.ReadString(s, "MotivoCancelamento", "");
  if (!AINIRec.ReadString(s, "DataEmissao", "").empty()) n.DataEmissao = ini::DataDoIni(AINIRec, s, "DataEmissao");
  if (!AINIRec.ReadString(s, "Competencia", "").empty()) n.Competencia = ini::DataDoIni(AINIRec, s, "Competencia");
  if (!AINIRec.ReadString(s, "dhRecebimento", "").empty())
    n.dhRecebimento = ini::DataDoIni(AINIRec, s, "dhRecebimento");
  n.CodigoVerificacao = AINIRec.ReadString(s, "CodigoVerificacao", "");
}

void TNFSeR_Conam::LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec) {
  const char* s = "IdentificacaoRps";
  if (!AINIRec.SectionExists(s)) return;
  TNFSe& n = *NFSe;
  n.IdentificacaoRps.Numero = AINIRec.ReadString(s, "Numero", "0");
  n.IdentificacaoRps.Serie = AINIRec.ReadString(s, "Serie", "0");
  if (!AINIRec.ReadString(s, "DataEmissao", "").empty()) n.DataEmissao = ini::DataDoIni(AINIRec, s, "DataEmissao");
  n.DataEmissaoRps = AINIRec.ReadString(s, "DataEmissaoRps", "").empty() ? n.DataEmissao
                                                                         : ini::DataDoIni(AINIRec, s, "DataEmissaoRps");
  if (tpXML == TtpXML::txmlNFSe)
    n.InfID.ID = foundation::FiltrarDigitos(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
}

void TNFSeR_Conam::LerSecaoServico(const rtl::TMemIniFile& AINIRec) {
  const char* s = "Servico";
  if (!AINIRec.SectionExists(s)) return;
  TDadosServico& sv = NFSe->Servico;
  sv.ItemListaServico = AINIRec.ReadString(s, "ItemListaServico", "");
  sv.Discriminacao = foundation::SubstituirTextoRapido(AINIRec.ReadString(s, "Discriminacao", ""),
                                                      Owner().ConfigGeral().QuebradeLinha, "\r\n");
  sv.CodigoCnae = AINIRec.ReadString(s, "CodigoCnae", "");
  sv.CodigoAnexoCnae = AINIRec.ReadString(s, "CodigoAnexoSN", "");
  sv.CodigoServicoNacional = AINIRec.ReadString(s, "CodigoCTN", sv.CodigoServicoNacional);
  sv.CodigoNBS = AINIRec.ReadString(s, "CodigoNBS", "");
  sv.InfAdicional = AINIRec.ReadString(s, "InfAdicional", "");
  TEndereco& e = sv.Endereco;
  LerEnderecoIniConam(AINIRec, s, e);
  e.CodigoPais = foundation::InteiroDoFormularioIni(AINIRec, s, "CodigoPais", 1058);
  e.xPais = AINIRec.ReadString(s, "xPais", "BRASIL");
  e.CodigoMunicipio = AINIRec.ReadString(s, "CodigoMunicipio", "");
  if (e.xMunicipio.empty()) {
    std::string uf;
    std::string nome;
    LerMunicipioIbge(foundation::InteiroDoFormularioIni(AINIRec, s, "CodigoMunicipio", 0), uf, nome);
    e.xMunicipio = nome;
  }
  if (tpXML == TtpXML::txmlNFSe) sv.xItemListaServico = AINIRec.ReadString(s, "xItemListaServico", "");
}

void TNFSeR_Conam::LerSecaoValores(const rtl::TMemIniFile& AINIRec) {
  const char* s = "Valores";
  if (!AINIRec.SectionExists(s)) return;
  TValores& v = NFSe->Servico.Valores;
  v.ValorServicos = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorServicos", 0);
  v.ValorDeducoes = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorDeducoes", 0);
  v.JustificativaDeducao = AINIRec.ReadString(s, "JustificativaDeducao", "");
  v.BaseCalculo = foundation::DecimalDoFormularioIni(AINIRec, s, "BaseCalculo", 0);
  v.Aliquota = foundation::DecimalDoFormularioIni(AINIRec, s, "Aliquota", 0);
  v.ValorIss = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorIss", 0);
  v.ValorIssRetido = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorIssRetido", 0);
  v.ValorPis = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorPis", 0);
  v.AliquotaPis = foundation::DecimalDoFormularioIni(AINIRec, s, "AliquotaPis", 0);
  v.ValorCofins = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorCofins", 0);
  v.AliquotaCofins = foundation::DecimalDoFormularioIni(AINIRec, s, "AliquotaCofins", 0);
  v.ValorCsll = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorCsll", 0);
  v.AliquotaCsll = foundation::DecimalDoFormularioIni(AINIRec, s, "AliquotaCsll", 0);
  v.ValorInss = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorInss", 0);
  v.AliquotaInss = foundation::DecimalDoFormularioIni(AINIRec, s, "AliquotaInss", 0);
  v.ValorIr = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorIr", 0);
  v.AliquotaIr = foundation::DecimalDoFormularioIni(AINIRec, s, "AliquotaIr", 0);
  v.DescontoIncondicionado = foundation::DecimalDoFormularioIni(AINIRec, s, "DescontoIncondicionado", 0);
  if (tpXML == TtpXML::txmlNFSe) {
    // The retained ISS wins: a note whose ISS the taker retains owes none itself.
    if (v.ValorIssRetido > 0) {
      v.IssRetido = TnfseSituacaoTributaria::stRetencao;
      v.ValorIss = 0;
    } else {
      v.IssRetido = TnfseSituacaoTributaria::stNormal;
    }
  }
  ConcluirTotaisConam(v);
}

void TNFSeR_Conam::LerSecaoTomador(const rtl::TMemIniFile& AINIRec) {
  const char* s = "Tomador";
  if (!AINIRec.SectionExists(s)) return;
  TDadosTomador& t = NFSe->Tomador;
  t.IdentificacaoTomador.CpfCnpj = AINIRec.ReadString(s, "CNPJCPF", "");
  t.IdentificacaoTomador.InscricaoMunicipal = AINIRec.ReadString(s, "InscricaoMunicipal", "");
  t.IdentificacaoTomador.InscricaoEstadual = AINIRec.ReadString(s, "InscricaoEstadual", "");
  t.RazaoSocial = AINIRec.ReadString(s, "RazaoSocial", "");
  TEndereco& e = t.Endereco;
  LerEnderecoIniConam(AINIRec, s, e);
  e.TipoLogradouro = AINIRec.ReadString(s, "TipoLogradouro", "");
  e.CodigoMunicipio = AINIRec.ReadString(s, "CodigoMunicipio", "");
  e.CodigoPais = foundation::InteiroDoFormularioIni(AINIRec, s, "CodigoPais", 0);
  e.xPais = AINIRec.ReadString(s, "xPais", "");
  t.Contato.Telefone = AINIRec.ReadString(s, "Telefone", "");
  t.Contato.Email = AINIRec.ReadString(s, "Email", "");
}

void TNFSeR_Conam::LerSecaoPrestador(const rtl::TMemIniFile& AINIRec) {
  const char* s = "Prestador";
  if (!AINIRec.SectionExists(s)) return;
  TNFSe& n = *NFSe;
  TDadosPrestador& p = n.Prestador;
  LerEnderecoIniConam(AINIRec, s, p.Endereco);
  p.Endereco.TipoLogradouro = AINIRec.ReadString(s, "TipoLogradouro", "");
  n.OptanteSimplesNacional = ini::CodigoDoIni(AINIRec, s, "OptanteSN", "1",
      [this](bool& ok, std::string_view t) { return Owner().StrToSimNao(ok, t); });
  if (tpXML != TtpXML::txmlNFSe) return;
  p.RazaoSocial = AINIRec.ReadString(s, "RazaoSocial", "");
  p.IdentificacaoPrestador.CpfCnpj = AINIRec.ReadString(s, "CNPJ", "");
  p.IdentificacaoPrestador.InscricaoMunicipal = AINIRec.ReadString(s, "InscricaoMunicipal", "");
  p.IdentificacaoPrestador.InscricaoEstadual = AINIRec.ReadString(s, "InscricaoEstadual", "");
  n.DataOptanteSimplesNacional = ini::DataDoIni(AINIRec, s, "DataOptanteSimplesNacional");
}

void TNFSeR_Conam::LerSecaoEmail(const rtl::TMemIniFile& AINIRec) {
  // "Email1" is the taker's own address (Tomador/Email); the copies start at "Email2".
  for (int i = 2;; ++i) {
    const std::string secao = "Email" + std::to_string(i);
    const std::string email = AINIRec.ReadString(secao, "emailCC", "FIM");
    if (email.empty() || email == "FIM") break;
    NFSe->email.New()->emailCC = email;
  }
}

void TNFSeR_Conam::LerSecaoValoresNFSe(const rtl::TMemIniFile& AINIRec) {
  const char* s = "ValoresNFSe";
  if (!AINIRec.SectionExists(s)) return;
  TNFSe& n = *NFSe;
  TValoresNfse& vn = n.ValoresNfse;
  TValores& v = n.Servico.Valores;
  vn.ValorLiquidoNfse = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorLiquidoNfse", 0);
  vn.BaseCalculo = foundation::DecimalDoFormularioIni(AINIRec, s, "BaseCalculo", 0);
  vn.Aliquota = foundation::DecimalDoFormularioIni(AINIRec, s, "Aliquota", 0);
  vn.ValorIss = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorIss", 0);
  if (v.ValorIssRetido > 0) vn.ValorLiquidoNfse -= v.ValorIssRetido;
  v.ValorServicos = vn.ValorLiquidoNfse;
  v.BaseCalculo = vn.BaseCalculo;
  v.Aliquota = vn.Aliquota;
}

void TNFSeR_Conam::LerSecaotribFederal(const rtl::TMemIniFile& AINIRec) {
  const char* s = "tribFederal";
  if (!AINIRec.SectionExists(s)) return;
  TtribFed& f = NFSe->Servico.Valores.tribFed;
  f.CST = ini::CodigoDoIni(AINIRec, s, "CST", "", StrParaCST);
  f.vBCPisCofins = foundation::DecimalDoFormularioIni(AINIRec, s, "vBCPisCofins", 0);
  f.pAliqPis = foundation::DecimalDoFormularioIni(AINIRec, s, "pAliqPis", 0);
  f.pAliqCofins = foundation::DecimalDoFormularioIni(AINIRec, s, "pAliqCofins", 0);
  f.vPis = foundation::DecimalDoFormularioIni(AINIRec, s, "vPis", 0);
  f.vCofins = foundation::DecimalDoFormularioIni(AINIRec, s, "vCofins", 0);
  f.tpRetPisCofins = ini::CodigoDoIni(AINIRec, s, "tpRetPisCofins", "", StrParatpRetPisCofins);
  f.vRetCP = foundation::DecimalDoFormularioIni(AINIRec, s, "vRetCP", 0);
  f.vRetIRRF = foundation::DecimalDoFormularioIni(AINIRec, s, "vRetIRRF", 0);
  f.vRetCSLL = foundation::DecimalDoFormularioIni(AINIRec, s, "vRetCSLL", 0);
  f.vBCPCP = foundation::DecimalDoFormularioIni(AINIRec, s, "vBCPCP", 0);
  f.vBCPIRRF = foundation::DecimalDoFormularioIni(AINIRec, s, "vBCPIRRF", 0);
  f.vBCCSLL = foundation::DecimalDoFormularioIni(AINIRec, s, "vBCCSLL", 0);
}

}  // namespace orvo::nfse
