// nfse/providers/assessorpublico/nfse_r_assessorpublico.cpp — AssessorPublico's RPS and NFS-e
// documents and its INI form into the note.
#include "nfse/providers/assessorpublico/nfse_r_assessorpublico.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/provider/nfse_provider_base.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

namespace {

constexpr const char* kMascaraAssessorPublico = "DD/MM/YYYY hh:nn:ss";

bool TemDigitoAssessorPublico(std::string_view ATexto) {
  return ATexto.find_first_of("0123456789") != std::string_view::npos;
}

// The prefix and the street joined by a blank (an empty prefix leaves the blank in front).
std::string LogradouroAssessorPublico(const std::string& APrefixo, const std::string& ARua) {
  return APrefixo + " " + ARua;
}

}  // namespace

std::string TNFSeR_AssessorPublico::ComQuebras(const std::string& ATexto) const {
  const std::string quebra = Owner().ConfigGeral().QuebradeLinha;
  return quebra.empty() ? ATexto : foundation::SubstituirTextoRapido(ATexto, quebra, "\r\n");
}

bool TNFSeR_AssessorPublico::LerXml() {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  Arquivo = NormatizarXml(Arquivo);
  // The city's NFS-e carries "RPS" (its verification code) or the provider's prefixed elements.
  tpXML = Arquivo.find("RPS") != std::string::npos || Arquivo.find("PRESTCPFCNPJ") != std::string::npos
              ? TtpXML::txmlNFSe
              : TtpXML::txmlRPS;
  if (!TemElementoXml(Arquivo)) throw std::runtime_error("Arquivo xml vazio.");
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw std::runtime_error("Arquivo xml vazio.");
  NFSe->tpXML = tpXML;
  const bool ok = tpXML == TtpXML::txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
  return ok;
}

// ---- The NFS-e -----------------------------------------------------------------------------------

void TNFSeR_AssessorPublico::ConcluirCancelamento() {
  TNFSe& n = *NFSe;
  n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > 0 || !rtl::Trim(n.MotivoCancelamento).empty() ||
                               !rtl::Trim(n.JustificativaCancelamento).empty();
  if (n.NfseCancelamento.Sucesso) n.SituacaoNfse = TStatusNFSe::snCancelado;
}

void TNFSeR_AssessorPublico::ExtrairCancelamento(TNode ANode) {
  TNFSe& n = *NFSe;
  std::string data = Texto(ANode, "DATACANCEL");
  const std::string hora = Texto(ANode, "HORACANCEL");
  if (TemDigitoAssessorPublico(data) && TemDigitoAssessorPublico(hora)) data += " " + hora;
  if (TemDigitoAssessorPublico(data))
    n.NfseCancelamento.DataHora = foundation::TextoParaDataHora(data, kMascaraAssessorPublico);
  n.MotivoCancelamento = Texto(ANode, "MOTIVOCANCEL");
  n.JustificativaCancelamento = Texto(ANode, "JUSTCANCEL");
  ConcluirCancelamento();
}

bool TNFSeR_AssessorPublico::LerXmlNfse(TNode ANode) {
  if (TNode nota = Filho(ANode, "NOTA")) ANode = nota;
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  ExtrairCancelamento(ANode);
  n.Link = TextoSemAmp(ANode, "LINK");
  n.NumeroLote = Texto(ANode, "LOTE");
  n.Numero = Texto(ANode, "COD");
  n.InfID.ID = n.Numero;
  n.Situacao = Inteiro(ANode, "SITCOD");
  n.IdentificacaoRps.Numero = Texto(ANode, "SEQUENCIA");
  n.CodigoVerificacao = Texto(ANode, "RPS");
  const int mes = Inteiro(ANode, "MESCOMP");
  const int ano = Inteiro(ANode, "ANOCOMP");
  if (ano > 0 && mes > 0) {
    char competencia[32];
    std::snprintf(competencia, sizeof competencia, "%d/%02d", ano, mes);
    n.Competencia = foundation::TextoLivreParaData(competencia, "YYYY/MM/DD");
  }
  std::string data = Texto(ANode, "DATA");
  const std::string hora = Texto(ANode, "HORA");
  if (TemDigitoAssessorPublico(hora)) data += " " + hora;
  if (TemDigitoAssessorPublico(data)) n.DataEmissao = foundation::TextoParaDataHora(data, kMascaraAssessorPublico);
  // The layout's yes/no fields are "S" or "N" (no text: "N"); any other text stops the reading.
  n.OptanteSimplesNacional = LerCodigoDaLista(ANode, "PRESTSUPERSIMP",
                                              {{"S", TnfseSimNao::snSim}, {"N", TnfseSimNao::snNao}}, TnfseSimNao::snNao);
  n.OutrasInformacoes = TextoComQuebras(ANode, "OBSSERVICO");
  s.ItemListaServico = Texto(ANode, "ATIVCOD");
  s.xItemListaServico = Texto(ANode, "ATIVDESC");
  s.CodigoMunicipio = Texto(ANode, "TOMMUNICIPIOCOD");
  s.MunicipioIncidencia = Inteiro(ANode, "TOMMUNICIPIOCOD");
  n.Tomador.Endereco.CodigoMunicipio = s.CodigoMunicipio;
  // A note that does not say keeps what the note held.
  v.IssRetido = LerCodigoDaLista(ANode, "RETIDO", {{"S", TnfseSituacaoTributaria::stRetencao}, {"N", TnfseSituacaoTributaria::stNormal}}, v.IssRetido);
  v.BaseCalculo = Decimal(ANode, "BASECALC");
  v.ValorServicos = Decimal(ANode, "VALORTOTALSERVICOS");
  v.ValorIss = Decimal(ANode, "IMPOSTO");
  v.ValorDeducoes = Decimal(ANode, "DEDUCAO");
  v.valorOutrasRetencoes = v.ValorIssRetido = Decimal(ANode, "RETENCAO");
  v.ValorPis = Decimal(ANode, "PIS");
  v.ValorCofins = Decimal(ANode, "COFINS");
  v.ValorInss = Decimal(ANode, "INSS");
  v.ValorIr = Decimal(ANode, "IR");
  v.ValorCsll = Decimal(ANode, "CSLL");
  for (const char* outro : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"})
    v.OutrasRetencoes += Decimal(ANode, outro);
  v.Aliquota = Decimal(ANode, "ALIQUOTA");

  TDadosPrestador& p = n.Prestador;
  p.RazaoSocial = p.NomeFantasia = Texto(ANode, "PRESTNOMERAZAO");
  p.IdentificacaoPrestador.CpfCnpj = Texto(ANode, "PRESTCPFCNPJ");
  p.IdentificacaoPrestador.InscricaoMunicipal = Texto(ANode, "PRESTINSCRICAOMUN");
  p.Endereco.Endereco = LogradouroAssessorPublico(Texto(ANode, "PRESTPREFIXODESC"), Texto(ANode, "PRESTLOGDESC"));
  p.Endereco.Numero = Texto(ANode, "PRESTNUMERO");
  p.Endereco.Bairro = Texto(ANode, "PRESTBAIRRODESC");
  p.Endereco.CodigoMunicipio = Texto(ANode, "PRESTMUNICIPIOCOD");
  p.Endereco.xMunicipio = Texto(ANode, "PRESTMUNICIPIODESC");
  p.Endereco.UF = Texto(ANode, "PRESTMUNICIPIOUF");
  p.Endereco.CEP = Texto(ANode, "PRESTCEP");

  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(ANode, "TOMNOMERAZAO");
  t.IdentificacaoTomador.CpfCnpj = Texto(ANode, "TOMCPFCNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(ANode, "TOMINSCRICAOMUN");
  t.Endereco.Endereco = LogradouroAssessorPublico(Texto(ANode, "TOMPREFIXODESC"), Texto(ANode, "TOMLOGDESC"));
  t.Endereco.Numero = Texto(ANode, "TOMNUMERO");
  t.Endereco.Bairro = Texto(ANode, "TOMBAIRRODESC");
  t.Endereco.xMunicipio = Texto(ANode, "TOMMUNICIPIODESC");
  t.Endereco.UF = Texto(ANode, "TOMMUNICIPIOUF");
  t.Endereco.CEP = Texto(ANode, "TOMCEP");

  if (TNode servicos = Filho(ANode, "SERVICOS")) {
    s.ItemServico.Clear();
    for (const dfe::TOrvoXmlNode* servico : servicos->Childrens().FindAllAnyNs("SERVICO")) {
      auto* item = s.ItemServico.New();
      item->CodServ = Texto(servico, "CODIGO");
      item->Descricao = TextoComQuebras(servico, "DESCRICAO");
      item->Quantidade = Decimal(servico, "QUANTIDADE");
      item->ValorUnitario = Decimal(servico, "VALOR");
      item->DescontoIncondicionado = Decimal(servico, "DESCONTO");
      item->ValorTotal = item->Quantidade * item->ValorUnitario;
      item->Tributavel = TnfseSimNao::snSim;
    }
  }
  v.ValorLiquidoNfse =
      v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  return true;
}

// ---- The RPS -------------------------------------------------------------------------------------

bool TNFSeR_AssessorPublico::LerXmlRps(TNode ANode) {
  if (TNode notas = Filho(ANode, "NOTAS"))
    if (TNode nota = Filho(notas, "NOTA")) ANode = nota;
  TNFSe& n = *NFSe;
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  n.NumeroLote = Texto(ANode, "LOTE");
  n.IdentificacaoRps.Numero = Texto(ANode, "SEQUENCIA");
  // The issue date "dd/mm/yyyy" and its time "hh:nn:ss" apart: both empty is no date; a date
  // or a time that reads as none is refused naming its element.
  {
    const std::string data = Texto(ANode, "DATAEMISSAO");
    const std::string hora = Texto(ANode, "HORAEMISSAO");
    n.DataEmissao = 0;
    if (!data.empty() || !hora.empty()) {
      constexpr double kNenhuma = std::numeric_limits<double>::quiet_NaN();
      const rtl::TDateTime dia = foundation::TextoParaDataHoraOuPadrao(data, "DD/MM/YYYY", kNenhuma);
      if (data.size() != 10 || std::isnan(dia)) CampoInvalido(ANode, "DATAEMISSAO", Filho(ANode, "DATAEMISSAO"));
      // "hh:nn:ss" when given.
      const auto digito = [&](size_t i) { return hora[i] >= '0' && hora[i] <= '9'; };
      rtl::TDateTime tempo = 0;
      if (!hora.empty() &&
          (hora.size() != 8 || hora[2] != ':' || hora[5] != ':' || !digito(0) || !digito(1) || !digito(3) ||
           !digito(4) || !digito(6) || !digito(7) ||
           !rtl::TryEncodeTime(static_cast<uint16_t>(std::stoi(hora.substr(0, 2))),
                               static_cast<uint16_t>(std::stoi(hora.substr(3, 2))),
                               static_cast<uint16_t>(std::stoi(hora.substr(6, 2))), 0, tempo)))
        CampoInvalido(ANode, "HORAEMISSAO", Filho(ANode, "HORAEMISSAO"));
      n.DataEmissao = dia + tempo;
    }
  }
  // The place of service: "D" within the municipality, "F" outside it.
  s.LocalPrestacao = LerCodigoDaLista(ANode, "LOCAL", {{"D", TLocalPrestacao::lpMunicipio}, {"F", TLocalPrestacao::lpForaMunicipio}},
                                      TLocalPrestacao::lpForaMunicipio);
  s.UFPrestacao = Texto(ANode, "UFFORA");
  s.MunicipioIncidencia = Inteiro(ANode, "MUNICIPIOFORA");
  n.Situacao = Inteiro(ANode, "SITUACAO");
  s.CodigoCnae = Texto(ANode, "ATIVIDADE");
  s.Discriminacao = TextoComQuebras(ANode, "OBSERVACAO");
  v.IssRetido = LerCodigoDaLista(ANode, "RETIDO", {{"S", TnfseSituacaoTributaria::stRetencao}, {"N", TnfseSituacaoTributaria::stNormal}}, TnfseSituacaoTributaria::stNormal);
  v.Aliquota = Decimal(ANode, "ALIQUOTAAPLICADA");
  v.ValorDeducoes = Decimal(ANode, "DEDUCAO");
  v.valorOutrasRetencoes = Decimal(ANode, "IMPOSTO");
  v.ValorIssRetido = Decimal(ANode, "RETENCAO");
  v.ValorPis = Decimal(ANode, "PIS");
  v.ValorCofins = Decimal(ANode, "COFINS");
  v.ValorInss = Decimal(ANode, "INSS");
  v.ValorIr = Decimal(ANode, "IR");
  v.ValorCsll = Decimal(ANode, "CSLL");
  TDadosTomador& t = n.Tomador;
  t.IdentificacaoTomador.CpfCnpj = Texto(ANode, "CPFCNPJ");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(ANode, "RGIE");
  t.RazaoSocial = Texto(ANode, "NOMERAZAO");
  t.NomeFantasia = Texto(ANode, "NOMEFANTASIA");
  t.Endereco.CodigoMunicipio = Texto(ANode, "MUNICIPIO");
  t.Endereco.Bairro = Texto(ANode, "BAIRRO");
  t.Endereco.CEP = Texto(ANode, "CEP");
  t.Endereco.TipoLogradouro = Texto(ANode, "PREFIXO");
  t.Endereco.Endereco = Texto(ANode, "LOGRADOURO");
  t.Endereco.Complemento = Texto(ANode, "COMPLEMENTO");
  t.Endereco.Numero = Texto(ANode, "NUMERO");
  t.Contato.Email = Texto(ANode, "EMAIL");
  n.Vencimento = Data(ANode, "DATAVENCIMENTO");
  if (TNode servicos = Filho(ANode, "SERVICOS")) {
    s.ItemServico.Clear();
    for (const dfe::TOrvoXmlNode* servico : servicos->Childrens().FindAllAnyNs("SERVICO")) {
      auto* item = s.ItemServico.New();
      item->Descricao = TextoComQuebras(servico, "DESCRICAO");
      item->ValorUnitario = Decimal(servico, "VALORUNIT");
      item->Quantidade = Decimal(servico, "QUANTIDADE");
      item->ValorTotal = item->ValorUnitario * item->Quantidade;
      item->DescontoIncondicionado = Decimal(servico, "DESCONTO");
    }
  }
  return true;
}

// ---- The INI form --------------------------------------------------------------------------------

bool TNFSeR_AssessorPublico::LerIni() {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(Arquivo, ini);
  if (ini.ReadString("IdentificacaoNFSe", "TipoXML", "") == "NFSE")
    LerIniNfse(ini);
  else
    LerIniRps(ini);
  return true;
}

void TNFSeR_AssessorPublico::LerIniNfse(const rtl::TMemIniFile& AINIRec) {
  tpXML = TtpXML::txmlNFSe;
  // The identification (with its status) is read after the cancellation, which keeps the note
  // cancelled when the form gives a cancellation and no status.
  LerSecaoNFSeCancelamento(AINIRec);
  LerSecaoIdentificacaoNFSe(AINIRec);
  LerSecaoIdentificacaoRps(AINIRec);
  LerSecaoDadosPrestador(AINIRec);
  LerSecaoTomador(AINIRec);
  LerSecaoServico(AINIRec);
  LerSecaoValores(AINIRec);
  LerSecaoItens(AINIRec);
  TValores& v = NFSe->Servico.Valores;
  if (v.IssRetido == TnfseSituacaoTributaria::stRetencao) v.ValorIssRetido = v.ValorIss;
  if (v.IssRetido == TnfseSituacaoTributaria::stNormal) v.ValorIssRetido = 0;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  v.ValorLiquidoNfse =
      v.ValorServicos - (v.DescontoIncondicionado + v.DescontoCondicionado + v.ValorDeducoes + v.ValorIssRetido);
}

void TNFSeR_AssessorPublico::LerIniRps(const rtl::TMemIniFile& AINIRec) {
  tpXML = TtpXML::txmlRPS;
  LerSecaoIdentificacaoNFSe(AINIRec);
  LerSecaoIdentificacaoRps(AINIRec);
  LerSecaoServico(AINIRec);
  LerSecaoValores(AINIRec);
  LerSecaoTomador(AINIRec);
  LerSecaoItens(AINIRec);
}

void TNFSeR_AssessorPublico::LerSecaoIdentificacaoNFSe(const rtl::TMemIniFile& AINIRec) {
  const char* s = "IdentificacaoNFSe";
  if (!AINIRec.SectionExists(s)) return;
  TNFSe& n = *NFSe;
  n.NumeroLote = AINIRec.ReadString(s, "NumeroLote", "");
  if (tpXML != TtpXML::txmlNFSe) return;
  n.Link = AINIRec.ReadString(s, "Link", "");
  n.Numero = n.InfID.ID = AINIRec.ReadString(s, "Numero", "");
  // Without a status the form says nothing of the state: a cancellation read before stays. A
  // status the table lacks stops the reading.
  if (ini::ValorPreenchidoDoIni(AINIRec, s, "StatusNFSe") || !n.NfseCancelamento.Sucesso)
    n.SituacaoNfse = ini::CodigoDoIni(AINIRec, s, "StatusNFSe", "1", StrParaStatusNFSe);
  n.CodigoVerificacao = AINIRec.ReadString(s, "CodigoVerificacao", "");
}

void TNFSeR_AssessorPublico::LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec) {
  const char* s = "IdentificacaoRps";
  if (!AINIRec.SectionExists(s)) return;
  TNFSe& n = *NFSe;
  n.IdentificacaoRps.Numero = AINIRec.ReadString(s, "Numero", "0");
  if (!AINIRec.ReadString(s, "DataEmissao", "").empty()) n.DataEmissao = ini::DataDoIni(AINIRec, s, "DataEmissao");
  if (!AINIRec.ReadString(s, "Vencimento", "").empty()) n.Vencimento = ini::DataDoIni(AINIRec, s, "Vencimento");
  n.Situacao = foundation::InteiroDoFormularioIni(AINIRec, s, "Situacao", 0);
  if (tpXML != TtpXML::txmlNFSe) return;
  n.OutrasInformacoes = ComQuebras(AINIRec.ReadString(s, "OutrasInformacoes", ""));
  if (!AINIRec.ReadString(s, "Competencia", "").empty()) n.Competencia = ini::DataDoIni(AINIRec, s, "Competencia");
}

void TNFSeR_AssessorPublico::LerSecaoServico(const rtl::TMemIniFile& AINIRec) {
  const char* s = "Servico";
  if (!AINIRec.SectionExists(s)) return;
  TDadosServico& sv = NFSe->Servico;
  sv.CodigoMunicipio = AINIRec.ReadString(s, "CodigoMunicipio", "");
  sv.MunicipioIncidencia = foundation::InteiroDoFormularioIni(AINIRec, s, "MunicipioIncidencia", 0);
  sv.UFPrestacao = AINIRec.ReadString(s, "UFPrestacao", "");
  sv.CodigoCnae = AINIRec.ReadString(s, "CodigoCnae", "");
  sv.Discriminacao = ComQuebras(AINIRec.ReadString(s, "Discriminacao", ""));
  const std::string local = AINIRec.ReadString(s, "LocalPrestacao", "1");
  if (local == "1") sv.LocalPrestacao = TLocalPrestacao::lpMunicipio;
  if (local == "2") sv.LocalPrestacao = TLocalPrestacao::lpForaMunicipio;
  if (tpXML != TtpXML::txmlNFSe) return;
  sv.ItemListaServico = AINIRec.ReadString(s, "ItemListaServico", "");
  sv.xItemListaServico = AINIRec.ReadString(s, "xItemListaServico", "");
}

void TNFSeR_AssessorPublico::LerSecaoValores(const rtl::TMemIniFile& AINIRec) {
  const char* s = "Valores";
  if (!AINIRec.SectionExists(s)) return;
  TValores& v = NFSe->Servico.Valores;
  v.IssRetido = ini::CodigoDoIni(AINIRec, s, "ISSRetido", "0",
      [this](bool& ok, std::string_view t) { return Owner().StrToSituacaoTributaria(ok, t); });
  v.Aliquota = foundation::DecimalDoFormularioIni(AINIRec, s, "Aliquota", 0);
  v.ValorDeducoes = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorDeducoes", 0);
  v.valorOutrasRetencoes = foundation::DecimalDoFormularioIni(AINIRec, s, "valorOutrasRetencoes", 0);
  v.ValorIssRetido = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorIssRetido", 0);
  v.ValorPis = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorPis", 0);
  v.ValorCofins = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorCofins", 0);
  v.ValorInss = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorInss", 0);
  v.ValorIr = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorIr", 0);
  v.ValorCsll = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorCsll", 0);
  if (tpXML != TtpXML::txmlNFSe) return;
  v.BaseCalculo = foundation::DecimalDoFormularioIni(AINIRec, s, "BaseCalculo", 0);
  v.ValorServicos = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorServicos", 0);
  v.ValorIss = foundation::DecimalDoFormularioIni(AINIRec, s, "ValorIss", 0);
  v.OutrasRetencoes = foundation::DecimalDoFormularioIni(AINIRec, s, "OutrasRetencoes", 0);
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
}

void TNFSeR_AssessorPublico::LerSecaoTomador(const rtl::TMemIniFile& AINIRec) {
  const char* s = "Tomador";
  if (!AINIRec.SectionExists(s)) return;
  TDadosTomador& t = NFSe->Tomador;
  t.IdentificacaoTomador.CpfCnpj = AINIRec.ReadString(s, "CNPJCPF", "");
  t.IdentificacaoTomador.InscricaoEstadual = AINIRec.ReadString(s, "InscricaoEstadual", "");
  t.RazaoSocial = AINIRec.ReadString(s, "RazaoSocial", "");
  t.NomeFantasia = AINIRec.ReadString(s, "NomeFantasia", "");
  t.Endereco.CodigoMunicipio = AINIRec.ReadString(s, "CodigoMunicipio", "");
  t.Endereco.Bairro = AINIRec.ReadString(s, "Bairro", "");
  t.Endereco.CEP = AINIRec.ReadString(s, "CEP", "");
  t.Endereco.TipoLogradouro = AINIRec.ReadString(s, "TipoLogradouro", "");
  t.Endereco.Endereco = AINIRec.ReadString(s, "Logradouro", "");
  t.Endereco.Complemento = AINIRec.ReadString(s, "Complemento", "");
  t.Endereco.Numero = AINIRec.ReadString(s, "Numero", "");
  t.Contato.Email = AINIRec.ReadString(s, "Email", "");
  if (tpXML != TtpXML::txmlNFSe) return;
  t.IdentificacaoTomador.InscricaoMunicipal = AINIRec.ReadString(s, "InscricaoMunicipal", "");
  t.Endereco.xMunicipio = AINIRec.ReadString(s, "xMunicipio", "");
  t.Endereco.UF = AINIRec.ReadString(s, "UF", "");
}

void TNFSeR_AssessorPublico::LerSecaoItens(const rtl::TMemIniFile& AINIRec) {
  for (int i = 1;; ++i) {
    char secao[16];
    std::snprintf(secao, sizeof secao, "Itens%03d", i);
    const std::string descricao = AINIRec.ReadString(secao, "Descricao", "FIM");
    if (descricao == "FIM") break;
    auto* item = NFSe->Servico.ItemServico.New();
    item->Descricao = ComQuebras(descricao);
    item->ValorUnitario = foundation::DecimalDoFormularioIni(AINIRec, secao, "ValorUnitario", 0);
    item->Quantidade = foundation::DecimalDoFormularioIni(AINIRec, secao, "Quantidade", 0);
    item->DescontoIncondicionado = foundation::DecimalDoFormularioIni(AINIRec, secao, "DescontoIncondicionado", 0);
    if (tpXML != TtpXML::txmlNFSe) continue;
    item->CodServ = AINIRec.ReadString(secao, "CodServico", "");
    item->ValorTotal = item->Quantidade * item->ValorUnitario;
    item->Tributavel = TnfseSimNao::snSim;
  }
}

void TNFSeR_AssessorPublico::LerSecaoNFSeCancelamento(const rtl::TMemIniFile& AINIRec) {
  const char* s = "NFSeCancelamento";
  if (!AINIRec.SectionExists(s)) return;
  TNFSe& n = *NFSe;
  n.NfseCancelamento.DataHora = ini::DataDoIni(AINIRec, s, "DataHora");
  n.MotivoCancelamento = AINIRec.ReadString(s, "MotivoCancelamento", "");
  n.JustificativaCancelamento = AINIRec.ReadString(s, "JustificativaCancelamento", "");
  ConcluirCancelamento();
}

void TNFSeR_AssessorPublico::LerSecaoDadosPrestador(const rtl::TMemIniFile& AINIRec) {
  const char* s = "DadosPrestador";
  if (!AINIRec.SectionExists(s)) return;
  TDadosPrestador& p = NFSe->Prestador;
  NFSe->OptanteSimplesNacional = ini::CodigoDoIni(AINIRec, s, "OptanteSN", "1",
      [this](bool& ok, std::string_view t) { return Owner().StrToSimNao(ok, t); });
  p.RazaoSocial = AINIRec.ReadString(s, "RazaoSocial", "");
  p.NomeFantasia = AINIRec.ReadString(s, "NomeFantasia", "");
  p.IdentificacaoPrestador.CpfCnpj = AINIRec.ReadString(s, "CNPJ", "");
  p.IdentificacaoPrestador.InscricaoMunicipal = AINIRec.ReadString(s, "InscricaoMunicipal", "");
  p.Endereco.Endereco = AINIRec.ReadString(s, "Logradouro", "");
  p.Endereco.Numero = AINIRec.ReadString(s, "Numero", "");
  p.Endereco.Bairro = AINIRec.ReadString(s, "Bairro", "");
  p.Endereco.CodigoMunicipio = AINIRec.ReadString(s, "CodigoMunicipio", "");
  p.Endereco.xMunicipio = AINIRec.ReadString(s, "xMunicipio", "");
  p.Endereco.UF = AINIRec.ReadString(s, "UF", "");
  p.Endereco.CEP = AINIRec.ReadString(s, "CEP", "");
}

}  // namespace orvo::nfse
