// The AssessorPublico readers: one "NOTA" with upper-case names and its "SERVICO" list. The city's
// NFS-e (its number in "COD", the verification code in "RPS", the provider's and the taker's data
// in prefixed elements) and the RPS sent (the names this component's writer writes).
#include <string>
#include <string_view>

#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "nfse_legacy/leitura/pnfs_nfse_r.h"
#include "nfse_legacy/leitura/pnfs_nfse_r_campos.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse_legacy {

namespace {

using enum dfe::TOrvoTipoCampo;

// Typed reads of the current group; texts trimmed, as the joins take them.
struct TCamposAssessor {
  dfe::TLeitor& l;
  std::string Str(const char* tag) const { return rtl::Trim(rtl::VarToStr(l.rCampo(tcStr, tag))); }
  Currency De(dfe::TOrvoTipoCampo tipo, const char* tag) const { return leitura::DecimalDaLeitura(l, tipo, tag); }
};

// The RPS the layout sends (this component's writer writes it): its own names, the withheld ISS
// in "RETENCAO", the other withholdings in "IMPOSTO", each service's unit value in "VALORUNIT".
void LerRpsEnviadoAssessor(TNFSe& NFSe, const TCamposAssessor& c) {
  TValores& v = NFSe.Servico.Valores;
  dfe::TLeitor& l = c.l;
  NFSe.NumeroLote = c.Str("LOTE");
  NFSe.IdentificacaoRps.Numero = c.Str("SEQUENCIA");
  // The issue date and time the RPS gives: none without a date; a date or a time that is none
  // stops the reading naming its field, never no date in its place.
  const std::string emissao = c.Str("DATAEMISSAO");
  const std::string hora = c.Str("HORAEMISSAO");
  if (!emissao.empty()) {
    const TDateTime dia = leitura::ConversaoDaLeitura(
        l, "DATAEMISSAO", emissao, [&] { return foundation::TextoParaDataHora(emissao, "DD/MM/YYYY"); });
    NFSe.DataEmissao = hora.empty() ? dia : leitura::ConversaoDaLeitura(l, "HORAEMISSAO", hora, [&] {
      return foundation::TextoParaDataHora(emissao + " " + hora, "DD/MM/YYYY hh:nn:ss");
    });
  } else {
    NFSe.DataEmissao = 0;
  }
  NFSe.DataEmissaoRps = NFSe.DataEmissao;
  if (c.Str("LOCAL") == "F") {
    NFSe.Servico.UFPrestacao = c.Str("UFFORA");
    NFSe.Servico.MunicipioIncidencia = leitura::InteiroDaLeitura(l, "MUNICIPIOFORA");
  }
  NFSe.Situacao = c.Str("SITUACAO");
  v.IssRetido = c.Str("RETIDO") == "S" ? stRetencao : stNormal;
  NFSe.Servico.ItemListaServico = c.Str("ATIVIDADE");
  v.Aliquota = leitura::DecimalDaLeitura(l, tcDe4, "ALIQUOTAAPLICADA");
  v.ValorDeducoes = c.De(tcDe2, "DEDUCAO");
  v.valorOutrasRetencoes = c.De(tcDe2, "IMPOSTO");
  v.ValorIssRetido = c.De(tcDe2, "RETENCAO");
  NFSe.Servico.Discriminacao = c.Str("OBSERVACAO");
  TDadosTomador& t = NFSe.Tomador;
  t.IdentificacaoTomador.CpfCnpj = c.Str("CPFCNPJ");
  t.IdentificacaoTomador.InscricaoEstadual = c.Str("RGIE");
  t.RazaoSocial = c.Str("NOMERAZAO");
  t.Endereco.CodigoMunicipio = c.Str("MUNICIPIO");
  t.Endereco.Bairro = c.Str("BAIRRO");
  t.Endereco.CEP = c.Str("CEP");
  t.Endereco.Endereco = c.Str("LOGRADOURO");
  t.Endereco.Complemento = c.Str("COMPLEMENTO");
  t.Endereco.Numero = c.Str("NUMERO");
  t.Contato.Email = c.Str("EMAIL");
  v.ValorPis = c.De(tcDe2, "PIS");
  v.ValorCofins = c.De(tcDe2, "COFINS");
  v.ValorInss = c.De(tcDe2, "INSS");
  v.ValorIr = c.De(tcDe2, "IR");
  v.ValorCsll = c.De(tcDe2, "CSLL");
  if (!l.rExtrai(1, "SERVICOS").empty()) {
    for (int i = 1; !l.rExtrai(1, "SERVICO", "", i).empty(); ++i) {
      TItemServicoCollectionItem& item = *NFSe.Servico.ItemServico.New();
      item.Descricao = c.Str("DESCRICAO");
      item.ValorUnitario = c.De(tcDe2, "VALORUNIT");
      item.Quantidade = c.De(tcDe4, "QUANTIDADE");
      item.ValorTotal = item.ValorUnitario.ToDouble() * item.Quantidade.ToDouble();
      item.DescontoIncondicionado = c.De(tcDe2, "DESCONTO");
      item.Tributavel = snSim;
      v.ValorServicos += item.ValorTotal;
    }
  }
}

// The city's NFS-e: its number, the RPS it was issued from ("SEQUENCIA", of the batch "LOTE"),
// the verification code, the moment, the competence, the values, the provider, the taker, the
// services and, once cancelled, the cancellation.
void LerNotaDaCidadeAssessor(TNFSe& NFSe, const TCamposAssessor& c) {
  dfe::TLeitor& l = c.l;
  TValores& v = NFSe.Servico.Valores;
  NFSe.Link = foundation::SubstituirTextoRapido(c.Str("LINK"), "&amp;", "&");
  NFSe.NumeroLote = c.Str("LOTE");
  NFSe.Numero = c.Str("COD");
  NFSe.InfID.ID = NFSe.Numero;
  NFSe.Situacao = c.Str("SITCOD");
  NFSe.IdentificacaoRps.Numero = c.Str("SEQUENCIA");
  NFSe.CodigoVerificacao = c.Str("RPS");
  const std::string mes = c.Str("MESCOMP"), ano = c.Str("ANOCOMP");
  if (!mes.empty() && !ano.empty()) NFSe.Competencia = (mes.size() == 1 ? "0" + mes : mes) + "/" + ano;
  // The moment: the day, and its time when the city gives one. A text that is no date stops the
  // reading, naming it.
  const std::string data = c.Str("DATA"), hora = c.Str("HORA");
  if (!data.empty()) {
    const std::string momento = data + " " + (hora.empty() ? std::string("00:00:00") : hora);
    try {
      NFSe.DataEmissao = foundation::TextoParaDataHora(momento, "DD/MM/YYYY hh:nn:ss");
    } catch (const std::exception&) {
      throw rtl::EConvertError("<DATA>/<HORA> da NFS-e: '" + momento + "' não é uma data");
    }
  }
  NFSe.DataEmissaoRps = NFSe.DataEmissao;
  NFSe.OptanteSimplesNacional = c.Str("PRESTSUPERSIMP") == "S" ? snSim : snNao;
  // The note's description of the service (its RPS's "OBSERVACAO").
  NFSe.Servico.Discriminacao = c.Str("OBSSERVICO");
  NFSe.Servico.ItemListaServico = c.Str("ATIVCOD");
  NFSe.Servico.xItemListaServico = c.Str("ATIVDESC");
  const std::string municipio = c.Str("TOMMUNICIPIOCOD");
  NFSe.Servico.CodigoMunicipio = municipio;
  NFSe.Servico.MunicipioIncidencia = leitura::InteiroDaLeitura(l, "TOMMUNICIPIOCOD");
  // "N" the ISS is the provider's, "S" the taker withholds it.
  const std::string retido = c.Str("RETIDO");
  if (retido == "N") v.IssRetido = stNormal;
  if (retido == "S") v.IssRetido = stRetencao;
  v.BaseCalculo = c.De(tcDe2, "BASECALC");
  v.ValorServicos = c.De(tcDe2, "VALORTOTALSERVICOS");
  v.ValorIss = c.De(tcDe2, "IMPOSTO");
  v.ValorDeducoes = c.De(tcDe2, "DEDUCAO");
  // The city's withheld ISS, which its "RETENCAO" also counts among the withholdings.
  v.valorOutrasRetencoes = c.De(tcDe2, "RETENCAO");
  v.ValorIssRetido = v.valorOutrasRetencoes;
  v.ValorPis = c.De(tcDe2, "PIS");
  v.ValorCofins = c.De(tcDe2, "COFINS");
  v.ValorInss = c.De(tcDe2, "INSS");
  v.ValorIr = c.De(tcDe2, "IR");
  v.ValorCsll = c.De(tcDe2, "CSLL");
  for (const char* tributo : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"}) {
    v.OutrasRetencoes += c.De(tcDe2, tributo);
  }
  v.Aliquota = leitura::DecimalDaLeitura(l, tcDe4, "ALIQUOTA");

  // The provider, by its registration: "PRESTINSCRICAOMUN" (older notes "PRESTCODMOBILIARIO").
  std::string inscricao = c.Str("PRESTINSCRICAOMUN");
  if (inscricao.empty()) inscricao = c.Str("PRESTCODMOBILIARIO");
  NFSe.Prestador.InscricaoMunicipal = inscricao;
  NFSe.Prestador.Cnpj = c.Str("PRESTCPFCNPJ");
  TDadosPrestador& p = NFSe.PrestadorServico;
  p.IdentificacaoPrestador.InscricaoMunicipal = inscricao;
  p.IdentificacaoPrestador.Cnpj = NFSe.Prestador.Cnpj;
  p.RazaoSocial = c.Str("PRESTNOMERAZAO");
  p.NomeFantasia = p.RazaoSocial;
  p.Endereco.Endereco = rtl::Trim(c.Str("PRESTPREFIXODESC") + " " + c.Str("PRESTLOGDESC"));
  p.Endereco.Numero = c.Str("PRESTNUMERO");
  p.Endereco.Bairro = c.Str("PRESTBAIRRODESC");
  p.Endereco.CodigoMunicipio = c.Str("PRESTMUNICIPIOCOD");
  p.Endereco.xMunicipio = c.Str("PRESTMUNICIPIODESC");
  p.Endereco.UF = c.Str("PRESTMUNICIPIOUF");
  p.Endereco.CEP = c.Str("PRESTCEP");

  TDadosTomador& t = NFSe.Tomador;
  t.IdentificacaoTomador.CpfCnpj = c.Str("TOMCPFCNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = c.Str("TOMINSCRICAOMUN");
  t.RazaoSocial = c.Str("TOMNOMERAZAO");
  t.Endereco.Endereco = rtl::Trim(c.Str("TOMPREFIXODESC") + " " + c.Str("TOMLOGDESC"));
  t.Endereco.Numero = c.Str("TOMNUMERO");
  t.Endereco.Bairro = c.Str("TOMBAIRRODESC");
  t.Endereco.CodigoMunicipio = municipio;
  t.Endereco.xMunicipio = c.Str("TOMMUNICIPIODESC");
  t.Endereco.UF = c.Str("TOMMUNICIPIOUF");
  t.Endereco.CEP = c.Str("TOMCEP");
  // The note gives no complement, telephone nor e-mail of the taker: none is kept from elsewhere.
  t.Endereco.Complemento.clear();
  t.Contato.Telefone.clear();
  t.Contato.Email.clear();

  // The cancellation: its moment, reason or justification.
  const std::string dia = c.Str("DATACANCEL"), horario = c.Str("HORACANCEL");
  if (!dia.empty()) {
    const std::string momento = dia + " " + (horario.empty() ? std::string("00:00:00") : horario);
    try {
      NFSe.NfseCancelamento.DataHora = foundation::TextoParaDataHora(momento, "DD/MM/YYYY hh:nn:ss");
    } catch (const std::exception&) {
      throw rtl::EConvertError("<DATACANCEL>/<HORACANCEL> da NFS-e: '" + momento + "' não é uma data");
    }
  }
  NFSe.MotivoCancelamento = c.Str("MOTIVOCANCEL");
  if (NFSe.MotivoCancelamento.empty()) NFSe.MotivoCancelamento = c.Str("JUSTCANCEL");
  if (NFSe.NfseCancelamento.DataHora > 0 || !NFSe.MotivoCancelamento.empty()) {
    NFSe.Cancelada = snSim;
    NFSe.Status = srCancelado;
  }

  // The services.
  if (!l.rExtrai(1, "SERVICOS").empty()) {
    NFSe.Servico.ItemServico.Clear();
    for (int i = 1; !l.rExtrai(2, "SERVICO", "", i).empty(); ++i) {
      TItemServicoCollectionItem& item = *NFSe.Servico.ItemServico.New();
      item.Codigo = c.Str("CODIGO");
      item.Descricao = c.Str("DESCRICAO");
      item.Quantidade = c.De(tcDe2, "QUANTIDADE");
      item.ValorUnitario = c.De(tcDe2, "VALOR");
      item.ValorTotal = item.ValorUnitario.ToDouble() * item.Quantidade.ToDouble();
      item.DescontoIncondicionado = c.De(tcDe2, "DESCONTO");
      item.Tributavel = snSim;
    }
  }

  v.ValorLiquidoNfse =
      v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado + v.DescontoIncondicionado + v.ValorIssRetido);
}

}  // namespace

bool NotaDaCidadeAssessorPublico(std::string_view texto) {
  return texto.find("<NOTA>") != std::string_view::npos && texto.find("<COD>") != std::string_view::npos;
}

bool TNFSeR::LerRpsLayoutAssessorPublico() {
  dfe::TLeitor& l = Leitor;
  const TCamposAssessor c{l};
  // Without a "NOTA" there is nothing to read: no note.
  l.Grupo = l.rExtrai(1, "NOTA");
  if (l.Grupo.empty()) return false;
  // The city's note carries its verification code ("RPS") and the provider's prefixed elements; a
  // "NOTA" without them is the RPS sent.
  if (l.Grupo.find("<RPS>") == std::string::npos && l.Grupo.find("<PRESTCPFCNPJ>") == std::string::npos) {
    LerRpsEnviadoAssessor(NFSe, c);
  } else {
    LerNotaDaCidadeAssessor(NFSe, c);
  }
  return true;
}

bool TNFSeR::LerNfseLayoutAssessorPublico() {
  dfe::TLeitor& l = Leitor;
  const TCamposAssessor c{l};
  // A note the city issued has its number.
  l.Grupo = l.rExtrai(1, "NOTA");
  if (l.Grupo.empty() || c.Str("COD").empty()) return false;
  LerNotaDaCidadeAssessor(NFSe, c);
  return true;
}

}  // namespace orvo::nfse_legacy
