// nfse/ini/nfse_ini_secoes.cpp — the key tables of the NFS-e INI form.
#include "nfse/internal/nfse_ini_secoes.h"

#include <algorithm>

#include "dfe/dfe_util.h"
#include "foundation/util_bytes.h"
#include "foundation/util_datetime.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/format_settings.h"

namespace orvo::nfse::ini {

using P = IOrvoNFSeXProvider;
constexpr Lado E = Lado::Escrita;
constexpr Lado L = Lado::Leitura;

// A text whose line breaks travel as the provider's token.
Campo TextoComQuebras(std::string_view chave, std::string& p, IOrvoNFSeXProvider& prov, Lado lado) {
  Campo c = Texto(chave, p, lado);
  c.escrever = [&p, &prov] {
    return std::optional<std::string>(QuebrasParaToken(p, prov.ConfigGeral().QuebradeLinha));
  };
  c.ler = [&p, &prov](const std::string* v) {
    p = v != nullptr ? TokenParaQuebras(*v, prov.ConfigGeral().QuebradeLinha) : std::string();
  };
  return c;
}

namespace {


// A date written as today (or a date-time as now) when it is unset; read only when present.
Campo DataOuHoje(std::string_view chave, rtl::TDateTime& p, bool comHora) {
  Campo c = comHora ? DataHora(chave, p, FormaData::Flexivel, Leitura::SoPresente)
                    : Data(chave, p, FormaData::Flexivel, Leitura::SoPresente);
  c.escrever = [&p, comHora] {
    if (comHora) return std::optional<std::string>(TextoDataHora(p > 0 ? p : rtl::Now()));
    return std::optional<std::string>(TextoData(p > 0 ? p : rtl::Date()));
  };
  return c;
}

// The text back from UTF-8 that was read as ANSI ("JoÃ£o" → "João"): its ANSI bytes decoded as
// UTF-8. A text whose ANSI bytes are no UTF-8 ("João") is kept, and so is a text holding a
// character ANSI lacks, which the conversion would turn into "?".
std::string RepararDuplaCodificacao(const std::string& texto) {
  const std::string ansi = foundation::TextoParaAnsi(texto);
  if (ansi == texto || !rtl::IsValidUtf8(ansi)) return texto;
  if (std::count(ansi.begin(), ansi.end(), '?') != std::count(texto.begin(), texto.end(), '?')) return texto;
  return ansi;
}

Campo Sempre(std::string_view chave, std::string valor) { return Fixo(chave, std::move(valor)); }

const char* const kComentarioTipoPessoa =
    "1=PF Nao Identificada; 2=PF; 3=PJ do Municipio; 4=PJ fora Municipio; 5=PJ fora Pais";

}  // namespace

std::string QuebrasParaToken(std::string_view texto, std::string_view token) {
  // A lone LF or CR (a document's own line break) is a line break too: left in the form it
  // would end the key's line there.
  return foundation::TrocarQuebrasDeLinha(texto, token);
}

std::string TokenParaQuebras(std::string_view texto, std::string_view token) {
  return foundation::SubstituirTextoRapido(texto, token, "\r\n");
}

// ---- Identification and parties -------------------------------------------------------------

Campos CamposIdentificacaoNFSe(TNFSe& n, IOrvoNFSeXProvider& p) {
  Campo numero = Texto("Numero", n.Numero);
  numero.ler = [&n](const std::string* v) {
    n.Numero = v != nullptr ? *v : std::string();
    n.cNFSe = dfe::CodigoNumericoAleatorio(LerInteiro(&n.Numero), 8);
  };
  Campo assinatura = Texto("Assinatura", n.Assinatura);
  assinatura.escrever = [&n] {
    return EmBranco(n.Assinatura) ? std::nullopt : std::optional<std::string>(n.Assinatura);
  };
  auto& i = n.infNFSe;
  return {
      Comentario(1, "RPS ou DPS = Recibo ou Declaração; NFSE = Nota Fiscal"),
      Sempre("TipoXML", "NFSE"),
      numero,
      Texto("NumeroLote", n.NumeroLote),
      Codigo("StatusNFSe", n.SituacaoNfse, StatusNFSeParaStr, StrParaStatusNFSe),
      TextoSeHouver("CodigoVerificacao", n.CodigoVerificacao),
      Texto("Id", i.ID, E),
      Texto("ID", n.InfID.ID, L),
      Texto("xLocEmi", i.xLocEmi, E),
      Texto("xLocPrestacao", i.xLocPrestacao, E),
      Texto("nNFSe", i.nNFSe, E),
      Inteiro("cLocIncid", i.cLocIncid, E),
      Texto("xLocIncid", i.xLocIncid, E),
      Texto("xTribNac", i.xTribNac, E),
      Texto("xTribMun", i.xTribMun, E),
      Texto("xNBS", i.xNBS, E),
      Texto("verAplic", i.verAplic, E),
      Codigo("ambGer", i.ambGer, ambGerParaStr, StrParaambGer, {}, E),
      Codigo("tpEmis", i.tpEmis, tpEmisParaStr, StrParatpEmis, {}, E),
      Codigo("procEmi", i.procEmi, procEmiParaStr, StrParaprocEmi, {}, E),
      Inteiro("cStat", i.cStat, E),
      DataHora("dhProc", i.dhProc, FormaData::Regional, Leitura::Sempre, E),
      Texto("nDFSe", i.nDFSe, E),
      TextoSeHouver("NfseSubstituida", n.NfseSubstituida),
      TextoSeHouver("NfseSubstituidora", n.NfseSubstituidora),
      Numero("ValorCredito", n.ValorCredito),
      Texto("ChaveAcesso", n.ChaveAcesso),
      Texto("Link", n.Link),
      Texto("DescricaoCodigoTributacaoMunicipio", n.DescricaoCodigoTributacaoMunicipio),
      Texto("refNF", n.refNF),
      Codigo("TipoEmissao", n.TipoEmissao, TipoEmissaoParaStr, StrParaTipoEmissao, "N"),
      Codigo("EmpreitadaGlobal", n.EmpreitadaGlobal, EmpreitadaGlobalParaStr, StrParaEmpreitadaGlobal, "2"),
      Texto("ModeloNFSe", n.ModeloNFSe),
      Codigo("Canhoto", n.Canhoto, CanhotoParaStr, StrParaCanhoto, "0"),
      assinatura,
      CodigoProvedor("Transacao", n.Transacao, p, &P::SimNaoToStr, &P::StrToSimNao, "1"),
  };
}

Campos CamposIdentificacaoRps(TNFSe& n, IOrvoNFSeXProvider& p) {
  // The issue date-time keeps the zone offset it was read with ("14/12/2026 09:30:00-03:00").
  Campo dataEmissaoRps = DataHora("DataEmissaoRPS", n.DataEmissaoRps, FormaData::Flexivel);
  dataEmissaoRps.escrever = [&n] {
    return std::optional<std::string>(TextoDataHora(n.DataEmissaoRps) +
                                      (n.DataEmissaoRps != 0 ? n.DataEmissaoRpsFuso : std::string()));
  };
  dataEmissaoRps.ler = [&n](const std::string* v) {
    n.DataEmissaoRps = v != nullptr ? LerDataFlexivel(v) : n.DataEmissao;
    n.DataEmissaoRpsFuso = v != nullptr && foundation::TemFusoHorario(*v) ? foundation::FusoHorarioDoTexto(*v) : "";
  };
  return {
      Texto("Numero", n.IdentificacaoRps.Numero, Lado::Ambos, "0"),
      Texto("Serie", n.IdentificacaoRps.Serie, Lado::Ambos, "0"),
      DataHora("DataEmissao", n.DataEmissao, FormaData::Flexivel, Leitura::SoPresente, L),
      dataEmissaoRps,
      DataHora("Competencia", n.Competencia, FormaData::Flexivel, Leitura::SoPresente),
      Texto("verAplic", n.verAplic, Lado::Ambos, "OrvoNFSeX-1.00"),
      Codigo("tpEmit", n.tpEmit, tpEmitParaStr, StrParatpEmit, {}, E),
      CodigoEstrito("cMotivoEmisTI", n.cMotivoEmisTI, cMotivoEmisTIParaStr, StrParacMotivoEmisTI, {}, E),
      Texto("cLocEmi", n.cLocEmi, E),
      CodigoProvedor("SituacaoTrib", n.SituacaoTrib, p, &P::SituacaoTribToStr, &P::StrToSituacaoTrib, "tp"),
      CodigoProvedor("Producao", n.Producao, p, &P::SimNaoToStr, &P::StrToSimNao, "1"),
      CodigoProvedor("Status", n.StatusRps, p, &P::StatusRPSToStr, &P::StrToStatusRPS, "1"),
      TextoComQuebras("OutrasInformacoes", n.OutrasInformacoes, p),
      CodigoProvedor("TipoTributacaoRps", n.TipoTributacaoRPS, p, &P::TipoTributacaoRPSToStr,
                     &P::StrToTipoTributacaoRPS, {}, Lado::Ambos, Leitura::SoPresente),
      Texto("TipoRecolhimento", n.TipoRecolhimento),
      Texto("SeriePrestacao", n.SeriePrestacao),
      Texto("IdentificacaoRemessa", n.IdentificacaoRemessa),
      CodigoProvedor("Tipo", n.IdentificacaoRps.Tipo, p, &P::TipoRPSToStr, &P::StrToTipoRPS, "1"),
      DataOuHoje("Vencimento", n.Vencimento, false),
      DataOuHoje("DataPagamento", n.DataPagamento, false),
      DataOuHoje("dhRecebimento", n.dhRecebimento, true),
      DataHora("DataFatoGerador", n.DataFatoGerador, FormaData::Flexivel, Leitura::SoPresente, L),
      CodigoEstrito("NaturezaOperacao", n.NaturezaOperacao, NaturezaOperacaoParaStr, StrParaNaturezaOperacao, "0"),
      Numero("PercentualCargaTributariaMunicipal", n.PercentualCargaTributariaMunicipal),
      Numero("ValorCargaTributariaMunicipal", n.ValorCargaTributariaMunicipal),
      Numero("PercentualCargaTributariaEstadual", n.PercentualCargaTributariaEstadual),
      Numero("ValorCargaTributariaEstadual", n.ValorCargaTributariaEstadual),
      Numero("PercentualCargaTributaria", n.PercentualCargaTributaria, L),
      Numero("ValorCargaTributaria", n.ValorCargaTributaria, L),
      Codigo("RegRec", n.RegRec, RegRecParaStr, StrParaRegRec),
      Codigo("FrmRec", n.FrmRec, FrmRecParaStr, StrParaFrmRec),
      Texto("InformacoesComplementares", n.InformacoesComplementares),
      Inteiro("Situacao", n.Situacao),
      Texto("EqptoRecibo", n.EqptoRecibo),
      Inteiro("TipoNota", n.TipoNota),
      Texto("SiglaUF", n.SiglaUF),
      Inteiro("EspecieDocumento", n.EspecieDocumento),
      Inteiro("SerieTalonario", n.SerieTalonario),
      Inteiro("FormaPagamento", n.FormaPagamento),
      Inteiro("NumeroParcelas", n.NumeroParcelas),
      Inteiro("id_sis_legado", n.id_sis_legado),
      CodigoProvedor("DeducaoMateriais", n.DeducaoMateriais, p, &P::SimNaoToStr, &P::StrToSimNao),
  };
}

Campos CamposNFSeSubstituicao(TNFSe& n) {
  return {
      Texto("chSubstda", n.subst.chSubstda, E),
      Codigo("cMotivo", n.subst.cMotivo, cMotivoParaStr, StrParacMotivo, {}, E),
      Texto("xMotivo", n.subst.xMotivo, E),
  };
}

Campos CamposRpsSubstituido(TNFSe& n, IOrvoNFSeXProvider& p) {
  return {
      Texto("Numero", n.RpsSubstituido.Numero),
      Texto("Serie", n.RpsSubstituido.Serie),
      CodigoProvedor("Tipo", n.RpsSubstituido.Tipo, p, &P::TipoRPSToStr, &P::StrToTipoRPS, "1"),
  };
}

Campos CamposNFSeCancelamento(TNFSe& n) {
  auto& c = n.NfseCancelamento;
  auto& id = c.Pedido.IdentificacaoNfse;
  return {
      Texto("MotivoCancelamento", n.MotivoCancelamento),
      Texto("JustificativaCancelamento", n.JustificativaCancelamento),
      Texto("CodigoCancelamento", n.CodigoCancelamento),
      Texto("NumeroNFSe", id.Numero),
      Texto("CNPJ", id.Cnpj),
      Texto("InscricaoMunicipal", id.InscricaoMunicipal),
      Texto("CodigoMunicipio", id.CodigoMunicipio),
      Texto("CodCancel", c.Pedido.CodigoCancelamento),
      Flag("Sucesso", c.Sucesso, true),
      DataHora("DataHora", c.DataHora, FormaData::Regional),
  };
}

Campos CamposEmitente(TNFSe& n) {
  auto& e = n.infNFSe.emit;
  return {
      Texto("CNPJCPF", e.Identificacao.CpfCnpj, E),
      Texto("InscricaoMunicipal", e.Identificacao.InscricaoMunicipal, E),
      Texto("RazaoSocial", e.RazaoSocial, E),
      Texto("NomeFantasia", e.NomeFantasia, E),
      Texto("Logradouro", e.Endereco.Endereco, E),
      Texto("Numero", e.Endereco.Numero, E),
      Texto("Complemento", e.Endereco.Complemento, E),
      Texto("Bairro", e.Endereco.Bairro, E),
      Texto("CodigoMunicipio", e.Endereco.CodigoMunicipio, E),
      Texto("CEP", e.Endereco.CEP, E),
      Texto("xMunicipio", e.Endereco.xMunicipio, E),
      Texto("UF", e.Endereco.UF, E),
      Texto("Telefone", e.Contato.Telefone, E),
      Texto("Email", e.Contato.Email, E),
  };
}

Campos CamposValoresNFSe(TNFSe& n) {
  auto& v = n.infNFSe.valores;
  return {
      Numero("BaseCalculo", n.ValoresNfse.BaseCalculo),
      Numero("Aliquota", n.ValoresNfse.Aliquota),
      Numero("ValorLiquidoNfse", n.ValoresNfse.ValorLiquidoNfse),
      Numero("ValorIss", n.ValoresNfse.ValorIss),
      Numero("vCalcDR", v.vCalcDR, E),
      Texto("tpBM", v.tpBM, E),
      Numero("vCalcBM", v.vCalcBM, E),
      Numero("vBC", v.BaseCalculo, E),
      Numero("pAliqAplic", v.Aliquota, E),
      Numero("vISSQN", v.ValorIss, E),
      Numero("vTotalRet", v.vTotalRet, E),
      Numero("vLiq", v.ValorLiquidoNfse, E),
      Texto("xOutInf", n.OutrasInformacoes, E),
  };
}

Campos CamposOrgaoGerador(TNFSe& n) {
  return {
      Texto("CodigoMunicipio", n.OrgaoGerador.CodigoMunicipio),
      Texto("UF", n.OrgaoGerador.Uf),
  };
}

Campos CamposPrestador(TNFSe& n, IOrvoNFSeXProvider& p) {
  auto& r = n.Prestador;
  auto& id = r.IdentificacaoPrestador;
  // The state is read a second time for its IBGE code, "SP" when the key is missing.
  Campo codigoUF = Texto("UF", r.Endereco.UF, L);
  codigoUF.ler = [&r](const std::string* v) { r.cUF = foundation::SiglaUFParaCodigo(v != nullptr ? *v : "SP"); };
  // A district that arrived coded twice (UTF-8 read as ANSI) is put right.
  Campo bairro = Texto("Bairro", r.Endereco.Bairro);
  bairro.ler = [&r](const std::string* v) { r.Endereco.Bairro = v != nullptr ? RepararDuplaCodificacao(*v) : ""; };
  Campo dataOptante = DataHora("DataOptanteSimplesNacional", n.DataOptanteSimplesNacional, FormaData::Regional);
  Campo valorReceita = Numero("ValorReceitaBruta", r.ValorReceitaBruta);
  Campo inicioAtividade = Data("DataInicioAtividade", r.DataInicioAtividade, FormaData::Flexivel);
  Campo regimeApuracao = Codigo("RegimeApuracaoSN", n.RegimeApuracaoSN, RegimeApuracaoSNParaStr,
                                StrParaRegimeApuracaoSN);
  regimeApuracao.ler = [&n](const std::string* v) {
    if (v == nullptr || v->empty()) return;
    bool ok = false;
    n.RegimeApuracaoSN = StrParaRegimeApuracaoSN(ok, *v);
  };
  return {
      Comentario(1, kComentarioTipoPessoa),
      CodigoProvedor("TipoPessoa", id.Tipo, p, &P::TipoPessoaToStr, &P::StrToTipoPessoa),
      Texto("CNPJCPF", id.CpfCnpj, E),
      // The reader's own key is "CNPJ"; the writer's "CNPJCPF" stands in when it is missing.
      ComAlternativas(Texto("CNPJ", id.CpfCnpj, L), {"CNPJCPF"}),
      Texto("InscricaoMunicipal", id.InscricaoMunicipal),
      Texto("InscricaoEstadual", id.InscricaoEstadual),
      Texto("NIF", id.Nif),
      Codigo("cNaoNIF", id.cNaoNIF, NaoNIFParaStr, StrParaNaoNIF, "0"),
      Texto("CAEPF", id.CAEPF),
      Texto("RazaoSocial", r.RazaoSocial),
      Texto("NomeFantasia", r.NomeFantasia),
      Texto("TipoLogradouro", r.Endereco.TipoLogradouro),
      Texto("CodigoMunicipio", r.Endereco.CodigoMunicipio),
      Texto("CEP", r.Endereco.CEP),
      Inteiro("CodigoPais", r.Endereco.CodigoPais),
      Texto("xPais", r.Endereco.xPais),
      Texto("xMunicipio", r.Endereco.xMunicipio),
      codigoUF,
      Texto("UF", r.Endereco.UF),
      Texto("Logradouro", r.Endereco.Endereco),
      Texto("Numero", r.Endereco.Numero),
      Texto("Complemento", r.Endereco.Complemento),
      bairro,
      Texto("DDD", r.Contato.DDD),
      Texto("Telefone", r.Contato.Telefone),
      Texto("Email", r.Contato.Email),
      Texto("xSite", r.Contato.xSite),
      Comentario(2, "1=Nao Optante; 2=OptanteMEI; 3 =Optante MEEPP"),
      Codigo("opSimpNac", n.OptanteSN, OptanteSNParaStr, StrParaOptanteSN, "2"),
      CodigoProvedor("OptanteSN", n.OptanteSimplesNacional, p, &P::SimNaoToStr, &P::StrToSimNao, "1"),
      CodigoProvedor("OptanteMEISimei", n.OptanteMEISimei, p, &P::SimNaoToStr, &P::StrToSimNao),
      regimeApuracao,
      CodigoProvedor("RegimeEspTrib", n.RegimeEspecialTributacao, p, &P::RegimeEspecialTributacaoToStr,
                     &P::StrToRegimeEspecialTributacao, {}, E),
      // The reader's own key is "Regime"; the writer's "RegimeEspTrib" stands in when it is missing.
      ComAlternativas(CodigoProvedor("Regime", n.RegimeEspecialTributacao, p, &P::RegimeEspecialTributacaoToStr,
                                     &P::StrToRegimeEspecialTributacao, "0", L),
                      {"RegimeEspTrib"}),
      EscritoSe(dataOptante, [&n] { return n.DataOptanteSimplesNacional > 0; }),
      Texto("crc", r.crc),
      Texto("crc_estado", r.crc_estado),
      CodigoProvedor("IncentivadorCultural", n.IncentivadorCultural, p, &P::SimNaoToStr, &P::StrToSimNao, "1"),
      TextoSeHouver("Anexo", r.Anexo),
      EscritoSe(valorReceita, [&r] { return r.ValorReceitaBruta > 0; }),
      EscritoSe(inicioAtividade, [&r] { return r.DataInicioAtividade > 0; }),
  };
}

Campos CamposTomador(TNFSe& n, IOrvoNFSeXProvider& p) {
  auto& t = n.Tomador;
  auto& id = t.IdentificacaoTomador;
  return {
      Comentario(1, kComentarioTipoPessoa),
      CodigoProvedor("TipoPessoa", id.Tipo, p, &P::TipoPessoaToStr, &P::StrToTipoPessoa, {}, E),
      // The reader's own key is "Tipo"; the writer's "TipoPessoa" stands in when it is missing.
      ComAlternativas(CodigoProvedor("Tipo", id.Tipo, p, &P::TipoPessoaToStr, &P::StrToTipoPessoa, "1", L),
                      {"TipoPessoa"}),
      Texto("CNPJCPF", id.CpfCnpj),
      Texto("InscricaoMunicipal", id.InscricaoMunicipal),
      Texto("InscricaoEstadual", id.InscricaoEstadual),
      Texto("NIF", id.Nif),
      Codigo("cNaoNIF", id.cNaoNIF, NaoNIFParaStr, StrParaNaoNIF, "0"),
      Texto("CAEPF", id.CAEPF),
      Texto("DocEstrangeiro", id.DocEstrangeiro),
      Texto("RazaoSocial", t.RazaoSocial),
      Texto("NomeFantasia", t.NomeFantasia),
      CodigoProvedor("EnderecoInformado", t.Endereco.EnderecoInformado, p, &P::SimNaoOpcToStr, &P::StrToSimNaoOpc),
      Texto("TipoLogradouro", t.Endereco.TipoLogradouro),
      Texto("CodigoMunicipio", t.Endereco.CodigoMunicipio),
      Texto("CEP", t.Endereco.CEP),
      Inteiro("CodigoPais", t.Endereco.CodigoPais),
      Texto("xPais", t.Endereco.xPais),
      Texto("xMunicipio", t.Endereco.xMunicipio),
      Texto("UF", t.Endereco.UF),
      Texto("Logradouro", t.Endereco.Endereco),
      Texto("Numero", t.Endereco.Numero),
      Texto("Complemento", t.Endereco.Complemento),
      Texto("Bairro", t.Endereco.Bairro),
      Texto("TipoBairro", t.Endereco.TipoBairro),
      Texto("PontoReferencia", t.Endereco.PontoReferencia),
      Texto("TipoTelefone", t.Contato.TipoTelefone),
      Texto("DDD", t.Contato.DDD),
      Texto("Telefone", t.Contato.Telefone),
      Texto("Email", t.Contato.Email),
      CodigoProvedor("AtualizaTomador", t.AtualizaTomador, p, &P::SimNaoToStr, &P::StrToSimNao, "1"),
      CodigoProvedor("TomadorExterior", t.TomadorExterior, p, &P::SimNaoToStr, &P::StrToSimNao, "2"),
  };
}

Campos CamposIntermediario(TNFSe& n, IOrvoNFSeXProvider& p) {
  auto& i = n.Intermediario;
  return {
      Texto("CNPJCPF", i.Identificacao.CpfCnpj),
      Texto("InscricaoMunicipal", i.Identificacao.InscricaoMunicipal),
      Texto("NIF", i.Identificacao.Nif),
      Codigo("cNaoNIF", i.Identificacao.cNaoNIF, NaoNIFParaStr, StrParaNaoNIF, "0"),
      Texto("CAEPF", i.Identificacao.CAEPF),
      Texto("RazaoSocial", i.RazaoSocial),
      Texto("CodigoMunicipio", i.Endereco.CodigoMunicipio),
      Texto("CEP", i.Endereco.CEP),
      Inteiro("CodigoPais", i.Endereco.CodigoPais),
      Texto("xPais", i.Endereco.xPais, E),
      Texto("xMunicipio", i.Endereco.xMunicipio),
      Texto("UF", i.Endereco.UF),
      Texto("Logradouro", i.Endereco.Endereco),
      Texto("Numero", i.Endereco.Numero),
      Texto("Complemento", i.Endereco.Complemento),
      Texto("Bairro", i.Endereco.Bairro),
      Texto("Telefone", i.Contato.Telefone),
      Texto("Email", i.Contato.Email),
      CodigoProvedor("IssRetido", i.IssRetido, p, &P::SituacaoTributariaToStr, &P::StrToSituacaoTributaria),
  };
}

Campos CamposTransportadora(TNFSe& n) {
  auto& t = n.Transportadora;
  return {
      Texto("xNomeTrans", t.xNomeTrans),
      Texto("xCpfCnpjTrans", t.xCpfCnpjTrans),
      Texto("xInscEstTrans", t.xInscEstTrans),
      Texto("xPlacaTrans", t.xPlacaTrans),
      Texto("xEndTrans", t.xEndTrans),
      Inteiro("cMunTrans", t.cMunTrans),
      Texto("xMunTrans", t.xMunTrans),
      Texto("xUFTrans", t.xUFTrans),
      Texto("xPaisTrans", t.xPaisTrans),
      Codigo("vTipoFreteTrans", t.vTipoFreteTrans, FreteParaStr, StrParaFrete),
  };
}

// ---- Service and items ----------------------------------------------------------------------

Campos CamposServico(TNFSe& n, IOrvoNFSeXProvider& p) {
  auto& s = n.Servico;
  Campo xPais = Texto("xPais", s.xPais, L);
  xPais.ler = [&s](const std::string* v) { s.xPais = s.Endereco.xPais = v != nullptr ? *v : std::string(); };
  Campo municipioPrestacao = Texto("MunicipioPrestacaoServico", s.MunicipioPrestacaoServico, L);
  municipioPrestacao.ler = [&s, &p](const std::string* v) {
    s.MunicipioPrestacaoServico = v != nullptr ? *v : std::string();
    p.ConfigGeral().ImprimirLocalPrestServ = !EmBranco(s.MunicipioPrestacaoServico);
  };
  return {
      Texto("ItemListaServico", s.ItemListaServico, L),
      Texto("xItemListaServico", s.xItemListaServico, L),
      Texto("CodigoCnae", s.CodigoCnae, L),
      Texto("CodigoServicoNacional", s.CodigoServicoNacional, L),
      Texto("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio, L),
      Texto("xCodigoTributacaoMunicipio", s.xCodigoTributacaoMunicipio, L),
      TextoComQuebras("Discriminacao", s.Discriminacao, p, L),
      TextoComQuebras("Descricao", s.Descricao, p, L),
      Texto("CodigoMunicipio", s.CodigoMunicipio, L),
      Inteiro("CodigoPais", s.CodigoPais, L),
      xPais,
      CodigoProvedor("ExigibilidadeISS", s.ExigibilidadeISS, p, &P::ExigibilidadeISSToStr, &P::StrToExigibilidadeISS,
                     "1", L),
      Texto("IdentifNaoExigibilidade", s.IdentifNaoExigibilidade, L),
      Inteiro("MunicipioIncidencia", s.MunicipioIncidencia, L),
      Texto("xMunicipioIncidencia", s.xMunicipioIncidencia, L),
      Texto("NumeroProcesso", s.NumeroProcesso, L),
      municipioPrestacao,
      Texto("UFPrestacao", s.UFPrestacao, L),
      CodigoProvedor("ResponsavelRetencao", s.ResponsavelRetencao, p, &P::ResponsavelRetencaoToStr,
                     &P::StrToResponsavelRetencao, {}, L),
      Codigo("TipoLancamento", s.TipoLancamento, TipoLancamentoParaStr, StrParaTipoLancamento, "P", L),
      Codigo("Operacao", s.Operacao, OperacaoParaStr, StrParaOperacao, {}, L),
      CodigoProvedor("Tributacao", s.Tributacao, p, &P::TributacaoToStr, &P::StrToTributacao, {}, L),
      Numero("ValorTotalRecebido", s.ValorTotalRecebido, L),
      Numero("ValorCargaTributaria", s.ValorCargaTributaria, L),
      Numero("PercentualCargaTributaria", s.PercentualCargaTributaria, L),
      Texto("FonteCargaTributaria", s.FonteCargaTributaria, L),
      Texto("CodigoNBS", s.CodigoNBS, L),
      Texto("CodigoInterContr", s.CodigoInterContr, L),
      Texto("xNBS", n.infNFSe.xNBS, L),
      Texto("CFPS", s.CFPS, L),
      Texto("Bairro", s.Endereco.Bairro, L),
      Texto("CEP", s.Endereco.CEP, L),
      Texto("xMunicipio", s.Endereco.xMunicipio, L),
      Texto("Complemento", s.Endereco.Complemento, L),
      Texto("Logradouro", s.Endereco.Endereco, L),
      Texto("Numero", s.Endereco.Numero, L),
      Texto("UF", s.Endereco.UF, L),
      Codigo("LocalPrestacao", s.LocalPrestacao, LocalPrestacaoParaStr, StrParaLocalPrestacao, "1", L),
      Flag("PrestadoEmViasPublicas", s.PrestadoEmViasPublicas, true, L),
      Texto("InfAdicional", s.InfAdicional, L),
      Texto("xFormaPagamento", s.xFormaPagamento, L),
      Texto("cClassTrib", s.cClassTrib, L),
      Texto("INDOP", s.INDOP, L),
      Texto("CodigoNCM", s.CodigoNCM, L),
  };
}

Campos CamposItem(TItemServicoCollectionItem& item, TNFSe& n, IOrvoNFSeXProvider& p) {
  auto& it = item;
  Campo cnae = ComAlternativas(Texto("CodigoCnae", it.CodigoCnae), {"idCnae"});
  cnae.escrever = [&it] { return std::optional<std::string>(!it.idCnae.empty() ? it.idCnae : it.CodigoCnae); };
  cnae.ler = [&it](const std::string* v) { it.CodigoCnae = it.idCnae = v != nullptr ? *v : std::string(); };
  Campo nbs = Texto("CodigoNBS", it.CodigoNBS);
  nbs.escrever = [&it, &n] {
    return std::optional<std::string>(!n.Servico.CodigoNBS.empty() ? n.Servico.CodigoNBS : it.CodigoNBS);
  };
  // The municipality of the service: "CodigoMunicipio" in reading, "CodMunPrestacao" standing in.
  Campo municipio = ComAlternativas(Texto("CodigoMunicipio", it.CodMunPrestacao, L), {"CodMunPrestacao"});
  municipio.ler = [&it](const std::string* v) {
    it.CodMunPrestacao = v != nullptr ? *v : std::string();
    it.CodigoMunicipio = LerInteiro(&it.CodMunPrestacao);
  };
  return {
      TextoComQuebras("Descricao", it.Descricao, p),
      Texto("ItemListaServico", it.ItemListaServico),
      Texto("xItemListaServico", it.xItemListaServico),
      Texto("CodServico", it.CodServ),
      Texto("codLCServico", it.CodLCServ),
      cnae,
      Codigo("TipoUnidade", it.TipoUnidade, UnidadeParaStr, StrParaUnidade, "2"),
      Texto("Unidade", it.Unidade),
      Numero("Quantidade", it.Quantidade),
      Numero("ValorUnitario", it.ValorUnitario),
      Numero("QtdeDiaria", it.QtdeDiaria),
      Numero("ValorTaxaTurismo", it.ValorTaxaTurismo),
      Numero("AliquotaDeducoes", it.AliqDeducoes),
      Numero("ValorDeducoes", it.ValorDeducoes),
      Texto("xJustDeducao", it.xJustDeducao),
      Numero("AliqReducao", it.AliqReducao),
      Numero("ValorReducao", it.ValorReducao),
      Numero("ValorIss", it.ValorISS),
      Numero("Aliquota", it.Aliquota),
      Numero("BaseCalculo", it.BaseCalculo),
      Numero("DescontoIncondicionado", it.DescontoIncondicionado),
      Numero("DescontoCondicionado", it.DescontoCondicionado),
      Numero("AliqISSST", it.AliqISSST),
      Numero("ValorISSST", it.ValorISSST),
      Numero("ValorBCCSLL", it.ValorBCCSLL),
      Numero("AliqRetCSLL", it.AliqRetCSLL),
      CodigoProvedor("RetidoCSLL", it.RetidoCSLL, p, &P::SimNaoToStr, &P::StrToSimNao),
      Numero("ValorCSLL", it.ValorCSLL),
      Numero("ValorBCPIS", it.ValorBCPIS),
      Numero("AliqRetPIS", it.AliqRetPIS),
      CodigoProvedor("RetidoPIS", it.RetidoPIS, p, &P::SimNaoToStr, &P::StrToSimNao),
      Numero("ValorPIS", it.ValorPIS),
      Numero("ValorBCCOFINS", it.ValorBCCOFINS),
      Numero("AliqRetCOFINS", it.AliqRetCOFINS),
      CodigoProvedor("RetidoCOFINS", it.RetidoCOFINS, p, &P::SimNaoToStr, &P::StrToSimNao),
      Numero("ValorCOFINS", it.ValorCOFINS),
      Numero("ValorBCINSS", it.ValorBCINSS),
      Numero("AliqRetINSS", it.AliqRetINSS),
      CodigoProvedor("RetidoINSS", it.RetidoINSS, p, &P::SimNaoToStr, &P::StrToSimNao),
      Numero("ValorINSS", it.ValorINSS),
      Numero("ValorBCRetIRRF", it.ValorBCRetIRRF),
      Numero("AliqRetIRRF", it.AliqRetIRRF),
      CodigoProvedor("RetidoIRRF", it.RetidoIRRF, p, &P::SimNaoToStr, &P::StrToSimNao),
      Numero("ValorIRRF", it.ValorIRRF),
      Numero("ValorBCCPP", it.ValorBCCPP),
      Numero("AliqRetCPP", it.AliqRetCPP),
      CodigoProvedor("RetidoCPP", it.RetidoCPP, p, &P::SimNaoToStr, &P::StrToSimNao),
      Numero("ValorCPP", it.ValorCPP),
      ComAlternativas(Numero("ValorRecebido", it.ValorRecebido), {"ValorTotalRecebido"}),
      ComAlternativas(Numero("ValorTotal", it.ValorTotal), {"ValorServicos"}),
      CodigoProvedor("Tributavel", it.Tributavel, p, &P::SimNaoToStr, &P::StrToSimNao, "1"),
      Texto("CodMunPrestacao", it.CodMunPrestacao, E),
      municipio,
      Inteiro("CodigoPais", it.CodigoPais),
      Texto("CodigoTributacaoMunicipio", it.CodigoTributacaoMunicipio),
      nbs,
      Texto("xNBS", it.xNBS),
      Texto("CodigoInterContr", it.CodigoInterContr),
      CodigoProvedor("ResponsavelRetencao", it.ResponsavelRetencao, p, &P::ResponsavelRetencaoToStr,
                     &P::StrToResponsavelRetencao),
      CodigoProvedor("ExigibilidadeISS", it.ExigibilidadeISS, p, &P::ExigibilidadeISSToStr,
                     &P::StrToExigibilidadeISS, "1"),
      Inteiro("MunicipioIncidencia", it.MunicipioIncidencia),
      Texto("xMunicipioIncidencia", it.xMunicipioIncidencia),
      Texto("NumeroProcesso", it.NumeroProcesso),
      Texto("InfAdicional", it.InfAdicional),
      Texto("CodigoServicoNacional", it.CodigoServicoNacional),
      Texto("CodigoTributacaoNacional", it.CodigoTributacaoNacional),
      CodigoProvedor("TribMunPrestador", it.TribMunPrestador, p, &P::SimNaoToStr, &P::StrToSimNao, "1"),
      Inteiro("SituacaoTributaria", it.SituacaoTributaria),
      Numero("ValorISSRetido", it.ValorISSRetido),
      Numero("ValorTributavel", it.ValorTributavel),
      Texto("CodCNO", it.CodCNO),
      Numero("TotalAproxTribServ", it.totalAproxTribServ),
      Texto("xCodigoTributacaoMunicipio", it.xCodigoTributacaoMunicipio),
      Texto("IdentifNaoExigibilidade", it.IdentifNaoExigibilidade),
      Codigo("TipoLancamento", it.TipoLancamento, TipoLancamentoParaStr, StrParaTipoLancamento, "N"),
      Codigo("Operacao", it.Operacao, OperacaoParaStr, StrParaOperacao, "1"),
      CodigoProvedor("Tributacao", it.Tributacao, p, &P::TributacaoToStr, &P::StrToTributacao),
      Texto("CFPS", it.CFPS),
      Numero("ValorCargaTributaria", it.ValorCargaTributaria),
      Numero("PercentualCargaTributaria", it.PercentualCargaTributaria),
      Texto("FonteCargaTributaria", it.FonteCargaTributaria),
      Flag("PrestadoEmViasPublicas", it.PrestadoEmViasPublicas, false),
      Codigo("LocalPrestacao", it.LocalPrestacao, LocalPrestacaoParaStr, StrParaLocalPrestacao, "1"),
      Texto("xFormaPagamento", it.xFormaPagamento),
      Texto("cClassTrib", it.cClassTrib),
      Texto("INDOP", it.INDOP),
      CodigoProvedor("ISSRetido", it.IssRetido, p, &P::SituacaoTributariaToStr, &P::StrToSituacaoTributaria),
      ComAlternativas(Numero("OutrasRetencoes", it.OutrasRetencoes), {"ValorOutrasRetencoes"}),
      Texto("DescricaoOutrasRetencoes", it.DescricaoOutrasRetencoes),
      Numero("OutrosDescontos", it.OutrosDescontos),
      Numero("ValorRepasse", it.ValorRepasse),
      Numero("AliquotaSN", it.AliquotaSN),
      Numero("ValorLiquidoNfse", it.ValorLiquidoNfse),
      Numero("IrrfIndenizacao", it.IrrfIndenizacao),
      Numero("RetencoesFederais", it.RetencoesFederais),
      Numero("ValorIPI", it.ValorIPI),
      Numero("ValorInicialCobrado", it.ValorInicialCobrado),
      Numero("ValorFinalCobrado", it.ValorFinalCobrado),
      Numero("AliqIBS", it.AliqIBS, L),
      Numero("AliqCBS", it.AliqCBS, L),
  };
}

Campos CamposDeducaoDoItem(TDadosDeducao& d, IOrvoNFSeXProvider& p) {
  return {
      CodigoProvedor("TipoDeducao", d.TipoDeducao, p, &P::TipoDeducaoToStr, &P::StrToTipoDeducao, {}, L),
      Texto("CpfCnpj", d.CpfCnpj, L),
      Texto("NumeroNotaFiscalReferencia", d.NumeroNotaFiscalReferencia, L),
      Numero("ValorTotalNotaFiscal", d.ValorTotalNotaFiscal, L),
      Numero("PercentualADeduzir", d.PercentualADeduzir, L),
      Numero("ValorADeduzir", d.ValorADeduzir, L),
  };
}

Campos CamposEnderecoServico(TEndereco& e, IOrvoNFSeXProvider& p) {
  return {
      CodigoProvedor("EnderecoInformado", e.EnderecoInformado, p, &P::SimNaoOpcToStr, &P::StrToSimNaoOpc, {}, E),
      Texto("TipoLogradouro", e.TipoLogradouro, E),
      Texto("Endereco", e.Endereco, E),
      Texto("Numero", e.Numero, E),
      Texto("Complemento", e.Complemento, E),
      Texto("TipoBairro", e.TipoBairro, E),
      Texto("Bairro", e.Bairro, E),
      Texto("CodigoMunicipio", e.CodigoMunicipio, E),
      Texto("UF", e.UF, E),
      Texto("CEP", e.CEP, E),
      Texto("xMunicipio", e.xMunicipio, E),
      Inteiro("CodigoPais", e.CodigoPais, E),
      Texto("xPais", e.xPais, E),
      Texto("PontoReferencia", e.PontoReferencia, E),
  };
}

// ---- Activity, payment and small lists ------------------------------------------------------

namespace {

// The address keys shared by the work and the event (from "CEP" on), in the given order.
void AdicionarEndereco(Campos& campos, TEndereco& e, bool escrever, bool municipioAntes) {
  auto condicional = [escrever](Campo c) { return EscritoSe(std::move(c), [escrever] { return escrever; }); };
  campos.push_back(condicional(Texto("CEP", e.CEP)));
  if (municipioAntes) {
    campos.push_back(condicional(Texto("xMunicipio", e.xMunicipio)));
    campos.push_back(condicional(Texto("CodigoMunicipio", e.CodigoMunicipio)));
  } else {
    campos.push_back(condicional(Texto("CodigoMunicipio", e.CodigoMunicipio)));
    campos.push_back(condicional(Texto("xMunicipio", e.xMunicipio)));
  }
  campos.push_back(condicional(Texto("UF", e.UF)));
  campos.push_back(condicional(Texto("Logradouro", e.Endereco)));
  campos.push_back(condicional(Texto("Numero", e.Numero)));
  campos.push_back(condicional(Texto("Complemento", e.Complemento)));
  campos.push_back(condicional(Texto("Bairro", e.Bairro)));
}

}  // namespace

Campos CamposConstrucaoCivil(TNFSe& n, bool comEndereco) {
  auto& c = n.ConstrucaoCivil;
  Campos campos{
      Inteiro("TipoIdentificacaoObra", c.Tipo, E),
      Texto("CodigoObra", c.CodigoObra),
      Texto("Art", c.Art),
      Texto("nCei", c.nCei),
      Texto("nProj", c.nProj),
      Texto("nMatri", c.nMatri),
      Texto("nNumeroEncapsulamento", c.nNumeroEncapsulamento),
      Texto("inscImobFisc", c.inscImobFisc),
      Inteiro("Cib", c.Cib),
      Inteiro("ObrasOpcao", c.infobrasopcao),
  };
  AdicionarEndereco(campos, c.Endereco, comEndereco, true);
  return campos;
}

Campos CamposComercioExterior(TNFSe& n) {
  auto& c = n.Servico.comExt;
  return {
      Codigo("mdPrestacao", c.mdPrestacao, mdPrestacaoParaStr, StrParamdPrestacao),
      Codigo("vincPrest", c.vincPrest, vincPrestParaStr, StrParavincPrest),
      Inteiro("tpMoeda", c.tpMoeda),
      NumeroRegional("vServMoeda", c.vServMoeda),
      Codigo("mecAFComexP", c.mecAFComexP, mecAFComexPParaStr, StrParamecAFComexP),
      Codigo("mecAFComexT", c.mecAFComexT, mecAFComexTParaStr, StrParamecAFComexT),
      Codigo("movTempBens", c.movTempBens, MovTempBensParaStr, StrParaMovTempBens),
      Texto("nDI", c.nDI),
      Texto("nRE", c.nRE),
      Inteiro("mdic", c.mdic),
  };
}

Campos CamposLocacao(TNFSe& n) {
  auto& l = n.Servico.Locacao;
  return {
      Codigo("categ", l.categ, categParaStr, StrParacateg, {}, E),
      Codigo("objeto", l.objeto, objetoParaStr, StrParaobjeto, {}, E),
      Texto("extensao", l.extensao, E),
      Inteiro("nPostes", l.nPostes, E),
  };
}

Campos CamposRodoviaria(TNFSe& n) {
  auto& r = n.Servico.ExplRod;
  return {
      Codigo("categVeic", r.categVeic, categVeicParaStr, StrParacategVeic, {}, E),
      Inteiro("nEixos", r.nEixos, E),
      Codigo("rodagem", r.rodagem, rodagemParaStr, StrPararodagem, {}, E),
      Texto("placa", r.placa, E),
      Texto("sentido", r.sentido, E),
      Texto("codAcessoPed", r.codAcessoPed, E),
      Texto("codContrato", r.codContrato, E),
  };
}

Campos CamposEvento(TNFSe& n) {
  auto& e = n.Servico.Evento;
  Campos campos{
      Texto("xNome", e.xNome),
      Data("dtIni", e.dtIni, FormaData::Regional),
      Data("dtFim", e.dtFim, FormaData::Regional),
      Texto("idAtvEvt", e.idAtvEvt),
      Inteiro("AtividadeEventoOpcao", e.infoatividadeeventoopcao),
  };
  AdicionarEndereco(campos, e.Endereco, true, false);
  return campos;
}

Campos CamposInformacoesComplementares(TNFSe& n, P& p) {
  auto& i = n.Servico.infoCompl;
  return {
      Texto("idDocTec", i.idDocTec, E),
      Texto("docRef", i.docRef, E),
      TextoComQuebras("xInfComp", i.xInfComp, p, E),
  };
}

Campos CamposGItemPed(TgItemPedCollectionItem& i) { return {Texto("xItemPed", i.xItemPed, E)}; }

Campos CamposQuarto(TQuartoCollectionItem& q) {
  return {
      Inteiro("CodigoInternoQuarto", q.CodigoInternoQuarto),
      Inteiro("QtdHospedes", q.QtdHospedes),
      DataHora("CheckIn", q.CheckIn, FormaData::Regional),
      Inteiro("QtdDiarias", q.QtdDiarias),
      Numero("ValorDiaria", q.ValorDiaria),
  };
}

Campos CamposDespesa(TDespesaCollectionItem& d) {
  return {
      Texto("nItemDesp", d.nItemDesp),
      Texto("xDesp", d.xDesp),
      DataHora("dDesp", d.dDesp, FormaData::Regional),
      Numero("vDesp", d.vDesp),
  };
}

Campos CamposGenerico(TGenericosCollectionItem& g) {
  return {Texto("Titulo", g.Titulo), Texto("Descricao", g.Descricao)};
}

Campos CamposEmail(TemailCollectionItem& e) { return {Texto("emailCC", e.emailCC, E)}; }

namespace {

// A due date read as the moment of reading when it is missing or blank; one that is there must be
// a date.
Campo Vencimento(std::string_view chave, rtl::TDateTime& p) {
  Campo c = Data(chave, p, FormaData::Regional);
  c.ler = [&p](const std::string* v) { p = LerDataRegional(v, rtl::Now(), false); };
  return c;
}

}  // namespace

Campos CamposCondicaoPagamento(TNFSe& n, IOrvoNFSeXProvider& p, bool comVencimento) {
  auto& c = n.CondicaoPagamento;
  auto seVencimento = [comVencimento](Campo campo) {
    return EscritoSe(std::move(campo), [comVencimento] { return comVencimento; });
  };
  Campo criacao = Data("DataCriacao", c.DataCriacao, FormaData::Regional, Leitura::Sempre, E);
  criacao.escrever = [&c] { return std::optional<std::string>(TextoData(c.DataCriacao > 0 ? c.DataCriacao : rtl::Date())); };
  return {
      Inteiro("QtdParcela", c.QtdParcela),
      CodigoProvedor("Condicao", c.Condicao, p, &P::CondicaoPagToStr, &P::StrToCondicaoPag, "A_VISTA"),
      seVencimento(Vencimento("DataVencimento", c.DataVencimento)),
      seVencimento(Texto("InstrucaoPagamento", c.InstrucaoPagamento)),
      seVencimento(Inteiro("CodigoVencimento", c.CodigoVencimento)),
      seVencimento(criacao),
  };
}

Campos CamposParcela(TParcelasCollectionItem& parcela, IOrvoNFSeXProvider& p) {
  return {
      Texto("Parcela", parcela.Parcela),
      Vencimento("DataVencimento", parcela.DataVencimento),
      Numero("Valor", parcela.Valor),
      CodigoProvedor("Condicao", parcela.Condicao, p, &P::CondicaoPagToStr, &P::StrToCondicaoPag),
  };
}

// ---- Deductions, values and taxes ----------------------------------------------------------

Campos CamposDeducao(TDeducaoCollectionItem& d, IOrvoNFSeXProvider& p) {
  return {
      CodigoProvedor("TipoDeducao", d.TipoDeducao, p, &P::TipoDeducaoToStr, &P::StrToTipoDeducao),
      Texto("CNPJCPF", d.CpfCnpjReferencia, E),
      // The writer names the referenced party's tax number "CNPJCPF": read it when the reader's
      // own key is missing, so a written deduction comes back whole.
      ComAlternativas(Texto("CpfCnpjReferencia", d.CpfCnpjReferencia, L), {"CNPJCPF"}),
      Texto("NumeroNFReferencia", d.NumeroNFReferencia),
      Numero("ValorTotalReferencia", d.ValorTotalReferencia),
      Numero("PercentualDeduzir", d.PercentualDeduzir),
      Numero("ValorDeduzir", d.ValorDeduzir),
      CodigoProvedor("DeducaoPor", d.DeducaoPor, p, &P::DeducaoPorToStr, &P::StrToDeducaoPor),
  };
}

Campos CamposImposto(TImpostoCollectionItem& i) {
  return {
      Inteiro("Codigo", i.Codigo),
      Texto("Descricao", i.Descricao),
      Numero("Aliquota", i.Aliquota),
      Numero("Valor", i.Valor),
  };
}

Campos CamposValores(TNFSe& n, IOrvoNFSeXProvider& p) {
  TValores& v = n.Servico.Valores;
  // A total left out (or zero) is the services less both discounts; the discounts are read
  // before it.
  Campo total = Numero("ValorTotalNotaFiscal", v.ValorTotalNotaFiscal, L);
  total.ler = [&v](const std::string* t) {
    v.ValorTotalNotaFiscal = LerNumero(t);
    if (v.ValorTotalNotaFiscal == 0)
      v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  };
  return {
      Numero("ValorServicos", v.ValorServicos, L),
      Numero("ValorDeducoes", v.ValorDeducoes, L),
      Numero("AliquotaDeducoes", v.AliquotaDeducoes, L),
      Texto("JustificativaDeducao", v.JustificativaDeducao, L),
      Numero("BaseCalculoPISCOFINS", v.BaseCalculoPisCofins, L),
      Numero("ValorPis", v.ValorPis, L),
      Numero("AliquotaPis", v.AliquotaPis, L),
      CodigoProvedor("RetidoPis", v.RetidoPis, p, &P::SimNaoToStr, &P::StrToSimNao, {}, L),
      Numero("ValorCofins", v.ValorCofins, L),
      Numero("AliquotaCofins", v.AliquotaCofins, L),
      CodigoProvedor("RetidoCofins", v.RetidoCofins, p, &P::SimNaoToStr, &P::StrToSimNao, {}, L),
      Numero("ValorInss", v.ValorInss, L),
      Numero("AliquotaInss", v.AliquotaInss, L),
      CodigoProvedor("RetidoInss", v.RetidoInss, p, &P::SimNaoToStr, &P::StrToSimNao, {}, L),
      Numero("ValorIr", v.ValorIr, L),
      Numero("AliquotaIr", v.AliquotaIr, L),
      CodigoProvedor("RetidoIr", v.RetidoIr, p, &P::SimNaoToStr, &P::StrToSimNao, {}, L),
      Numero("ValorCsll", v.ValorCsll, L),
      Numero("AliquotaCsll", v.AliquotaCsll, L),
      CodigoProvedor("RetidoCsll", v.RetidoCsll, p, &P::SimNaoToStr, &P::StrToSimNao, {}, L),
      Numero("AliquotaCpp", v.AliquotaCpp, L),
      Numero("ValorCpp", v.ValorCpp, L),
      CodigoProvedor("RetidoCpp", v.RetidoCpp, p, &P::SimNaoToStr, &P::StrToSimNao, {}, L),
      CodigoProvedor("ISSRetido", v.IssRetido, p, &P::SituacaoTributariaToStr, &P::StrToSituacaoTributaria, "0", L),
      Numero("valorOutrasRetencoes", v.valorOutrasRetencoes, L),
      Numero("OutrasRetencoes", v.OutrasRetencoes, L),
      Texto("DescricaoOutrasRetencoes", v.DescricaoOutrasRetencoes, L),
      Numero("DescontoIncondicionado", v.DescontoIncondicionado, L),
      Numero("DescontoCondicionado", v.DescontoCondicionado, L),
      Numero("OutrosDescontos", v.OutrosDescontos, L),
      Numero("ValorRepasse", v.ValorRepasse, L),
      Numero("BaseCalculo", v.BaseCalculo, L),
      Numero("Aliquota", v.Aliquota, L),
      Numero("AliquotaSN", v.AliquotaSN, L),
      Numero("ValorIss", v.ValorIss, L),
      Numero("ValorIssRetido", v.ValorIssRetido, L),
      Numero("ValorLiquidoNfse", v.ValorLiquidoNfse, L),
      total,
      Numero("ValorTotalTributos", v.ValorTotalTributos, L),
      Numero("IrrfIndenizacao", v.IrrfIndenizacao, L),
      Numero("RetencoesFederais", v.RetencoesFederais, L),
      Numero("ValorRecebido", v.ValorRecebido, L),
      Numero("totalAproxTrib", v.totalAproxTrib, L),
      Texto("dsImpostos", v.dsImpostos, L),
      Numero("ValorIPI", v.ValorIPI, L),
      Numero("ValorInicialCobrado", v.ValorInicialCobrado, L),
      Numero("ValorFinalCobrado", v.ValorFinalCobrado, L),
      Codigo("CSTPis", v.CSTPis, CSTPisParaStr, StrParaCSTPis, {}, L),
      Codigo("tpRetPisCofins", v.tpRetPisCofins, tpRetPisCofinsParaStr, StrParatpRetPisCofins, {}, L),
  };
}

Campos CamposDocumentoDeducao(TDocDeducaoCollectionItem& d, IOrvoNFSeXProvider& p) {
  return {
      Texto("chNFSe", d.chNFSe),
      Texto("chNFe", d.chNFe),
      Texto("nDocFisc", d.nDocFisc),
      Texto("nDoc", d.nDoc),
      CodigoProvedor("tpDedRed", d.tpDedRed, p, &P::tpDedRedToStr, &P::StrTotpDedRed),
      Texto("xDescOutDed", d.xDescOutDed),
      Data("dtEmiDoc", d.dtEmiDoc, FormaData::Flexivel),
      Numero("vDedutivelRedutivel", d.vDedutivelRedutivel),
      Numero("vDeducaoReducao", d.vDeducaoReducao),
      Texto("cMunNFSeMun", d.NFSeMun.cMunNFSeMun),
      Texto("nNFSeMun", d.NFSeMun.nNFSeMun),
      Texto("cVerifNFSeMun", d.NFSeMun.cVerifNFSeMun),
      Texto("nNFS", d.NFNFS.nNFS),
      Texto("modNFS", d.NFNFS.modNFS),
      Texto("serieNFS", d.NFNFS.serieNFS),
  };
}

Campos CamposFornecedor(TInfoPessoa& f) {
  return {
      Texto("CNPJCPF", f.Identificacao.CpfCnpj),
      Texto("InscricaoMunicipal", f.Identificacao.InscricaoMunicipal),
      Texto("NIF", f.Identificacao.Nif),
      Codigo("cNaoNIF", f.Identificacao.cNaoNIF, NaoNIFParaStr, StrParaNaoNIF, "0"),
      Texto("CAEPF", f.Identificacao.CAEPF),
      Texto("RazaoSocial", f.RazaoSocial),
      Texto("CEP", f.Endereco.CEP),
      Texto("xMunicipio", f.Endereco.xMunicipio),
      Texto("UF", f.Endereco.UF),
      Texto("Logradouro", f.Endereco.Endereco),
      Texto("Numero", f.Endereco.Numero),
      Texto("Complemento", f.Endereco.Complemento),
      Texto("Bairro", f.Endereco.Bairro),
      Texto("Telefone", f.Contato.Telefone),
      Texto("Email", f.Contato.Email),
  };
}

Campos CamposTribMun(TNFSe& n) {
  TtribMun& t = n.Servico.Valores.tribMun;
  return {
      Codigo("tribISSQN", t.tribISSQN, tribISSQNParaStr, StrParatribISSQN, {}, E),
      Inteiro("cPaisResult", t.cPaisResult, E),
      Texto("nBM", t.nBM, E),
      Numero("vRedBCBM", t.vRedBCBM, E),
      Numero("pRedBCBM", t.pRedBCBM, E),
      Codigo("tpSusp", t.tpSusp, tpSuspParaStr, StrParatpSusp, {}, E),
      Texto("nProcesso", t.nProcesso, E),
      Codigo("tpImunidade", t.tpImunidade, tpImunidadeParaStr, StrParatpImunidade, {}, E),
      Numero("pAliq", t.pAliq, E),
      Codigo("tpRetISSQN", t.tpRetISSQN, tpRetISSQNParaStr, StrParatpRetISSQN, {}, E),
  };
}

Campos CamposTribFederal(TNFSe& n) {
  TValores& v = n.Servico.Valores;
  TtribFed& t = v.tribFed;
  // The federal group's tax situation, rates and PIS/COFINS base are also the note's: read after
  // "Valores", they replace what it gave. The PIS/COFINS base goes to the PIS/COFINS base only
  // (never to the ISS base), and only when the group carries one.
  Campo cst = Codigo("CST", t.CST, CSTParaStr, StrParaCST);
  cst.ler = [&t, &v](const std::string* s) {
    const std::string_view texto = s != nullptr ? std::string_view(*s) : std::string_view();
    bool ok = false;
    t.CST = StrParaCST(ok, texto);
    v.CSTPis = StrParaCSTPis(ok, texto);
  };
  Campo base = Numero("vBCPisCofins", t.vBCPisCofins);
  base.ler = [&t, &v](const std::string* s) {
    t.vBCPisCofins = LerNumero(s);
    if (t.vBCPisCofins > 0) v.BaseCalculoPisCofins = t.vBCPisCofins;
  };
  Campo pis = Numero("pAliqPis", t.pAliqPis);
  pis.ler = [&t, &v](const std::string* s) { v.AliquotaPis = t.pAliqPis = LerNumero(s); };
  Campo cofins = Numero("pAliqCofins", t.pAliqCofins);
  cofins.ler = [&t, &v](const std::string* s) { v.AliquotaCofins = t.pAliqCofins = LerNumero(s); };
  return {
      cst,
      base,
      pis,
      cofins,
      Numero("vPis", t.vPis),
      Numero("vCofins", t.vCofins),
      Codigo("tpRetPisCofins", t.tpRetPisCofins, tpRetPisCofinsParaStr, StrParatpRetPisCofins),
      Numero("vRetCP", t.vRetCP),
      Numero("vRetIRRF", t.vRetIRRF),
      Numero("vRetCSLL", t.vRetCSLL),
      Numero("vBCPIRRF", t.vBCPIRRF),
      Numero("vBCCSLL", t.vBCCSLL),
      Numero("vBCPCP", t.vBCPCP),
  };
}

Campos CamposTotTrib(TNFSe& n) {
  TtotTrib& t = n.Servico.Valores.totTrib;
  return {
      Codigo("indTotTrib", t.indTotTrib, indTotTribParaStr, StrParaindTotTrib, {}, E),
      Numero("pTotTribSN", t.pTotTribSN, E),
      Numero("vTotTribFed", t.vTotTribFed),
      Numero("vTotTribEst", t.vTotTribEst),
      Numero("vTotTribMun", t.vTotTribMun),
      Numero("pTotTribFed", t.pTotTribFed),
      Numero("pTotTribEst", t.pTotTribEst),
      Numero("pTotTribMun", t.pTotTribMun),
  };
}

// ---- Tax reform (IBS/CBS) ------------------------------------------------------------------

Campos CamposIBSCBSDPS(TIBSCBSDPS& g) {
  return {
      CodigoEstrito("finNFSe", g.finNFSe, finNFSeParaStr, StrParafinNFSe),
      CodigoEstrito("indFinal", g.indFinal, indFinalParaStr, StrParaindFinal),
      Texto("cIndOp", g.cIndOp),
      CodigoEstrito("tpOper", g.tpOper, tpOperGovNFSeParaStr, StrParatpOperGovNFSe),
      CodigoEstrito("tpEnteGov", g.tpEnteGov, dfe::TpEnteGovParaTexto, dfe::TextoParaTpEnteGov),
      CodigoEstrito("indDest", g.indDest, indDestParaStr, StrParaindDest),
      CodigoEstrito("OperExterior", g.OperExterior, dfe::IndicadorParaTexto, dfe::TextoParaIndicador, "0"),
      Texto("OperUF", g.OperUF),
      Texto("OperxCidade", g.OperxCidade),
      CodigoEstrito("ConsumoPessoal", g.ConsumoPessoal, dfe::IndicadorParaTexto, dfe::TextoParaIndicador, "0"),
      CodigoEstrito("IndOpeOne", g.IndOpeOne, dfe::IndicadorParaTexto, dfe::TextoParaIndicador, "0"),
      CodigoEstrito("IdLocalIncidencia", g.IdLocalIncidencia, IdLocalIncidenciaParaStr, StrParaIdLocalIncidencia,
                    "0"),
  };
}

Campos CamposGRefNFSe(TgRefNFSeCollectionItem& r) { return {Texto("refNFSe", r.refNFSe)}; }

Campos CamposDestinatario(TDadosdaPessoa& d) {
  return {
      Texto("CNPJCPF", d.CNPJCPF),
      Texto("NIF", d.NIF),
      Codigo("cNaoNIF", d.cNaoNIF, NaoNIFParaStr, StrParaNaoNIF, "0"),
      Texto("RazaoSocial", d.xNome),
      Texto("Logradouro", d.ender.xLgr),
      Texto("Numero", d.ender.nro),
      Texto("Complemento", d.ender.xCpl),
      Texto("Bairro", d.ender.xBairro),
      Texto("UF", d.ender.UF),
      Texto("CEP", d.ender.endNac.CEP),
      Inteiro("CodigoMunicipio", d.ender.endNac.cMun),
      Texto("xMunicipio", d.ender.endExt.xCidade),
      Inteiro("CodigoPais", d.ender.endExt.cPais),
      Texto("Telefone", d.fone),
      Texto("Email", d.email),
      Texto("InscricaoMunicipal", d.IM),
      Texto("InscricaoEstadual", d.IE),
      Texto("xPais", d.xPais),
      Texto("TipoServico", d.TipoServico),
  };
}

Campos CamposImovel(TDadosimovel& i) {
  return {
      Texto("inscImobFisc", i.inscImobFisc),
      Texto("cCIB", i.cCIB),
      Texto("CEP", i.ender.CEP),
      Texto("Logradouro", i.ender.xLgr),
      Texto("Numero", i.ender.nro),
      Texto("Complemento", i.ender.xCpl),
      Texto("Bairro", i.ender.xBairro),
      Texto("cEndPost", i.ender.endExt.cEndPost),
      Texto("xCidade", i.ender.endExt.xCidade),
      Texto("xEstProvReg", i.ender.endExt.xEstProvReg),
  };
}

Campos CamposDocumentoIBSCBS(TdocumentosCollectionItem& d) {
  return {
      CodigoEstrito("tipoChaveDFe", d.dFeNacional.tipoChaveDFe, tipoChaveDFeParaStr, StrParatipoChaveDFe),
      Texto("xTipoChaveDFe", d.dFeNacional.xtipoChaveDFe, L),
      Texto("chaveDFe", d.dFeNacional.ChaveDFe),
      Inteiro("cMunDocFiscal", d.docFiscalOutro.cMunDocFiscal),
      Texto("nDocFiscal", d.docFiscalOutro.nDocFiscal),
      Texto("xDocFiscal", d.docFiscalOutro.xDocFiscal),
      Texto("nDoc", d.docOutro.nDoc),
      Texto("xDoc", d.docOutro.xDoc),
      Texto("CNPJCPF", d.fornec.CNPJCPF),
      Texto("NIF", d.fornec.NIF),
      Codigo("cNaoNIF", d.fornec.cNaoNIF, NaoNIFParaStr, StrParaNaoNIF),
      Texto("xNome", d.fornec.xNome),
      Data("dtEmiDoc", d.dtEmiDoc, FormaData::Regional),
      Data("dtCompDoc", d.dtCompDoc, FormaData::Regional),
      CodigoEstrito("tpReeRepRes", d.tpReeRepRes, tpReeRepResParaStr, StrParatpReeRepRes),
      Texto("xTpReeRepRes", d.xTpReeRepRes),
      Numero("vlrReeRepRes", d.vlrReeRepRes),
  };
}

Campos CamposGIBSCBS(TgIBSCBS& g) {
  return {
      CodigoEstrito("CST", g.CST, dfe::CSTIBSCBSParaTexto, dfe::TextoParaCSTIBSCBS),
      Texto("cClassTrib", g.cClassTrib),
      CodigoEstrito("cCredPres", g.cCredPres, dfe::CCredPresParaTexto, dfe::TextoParaCCredPres),
  };
}

Campos CamposGTribRegular(TgTribRegular& g) {
  return {
      CodigoEstrito("CSTReg", g.CSTReg, dfe::CSTIBSCBSParaTexto, dfe::TextoParaCSTIBSCBS),
      Texto("cClassTribReg", g.cClassTribReg),
  };
}

Campos CamposGDif(TgDif& g) {
  return {Numero("pDifUF", g.pDifUF), Numero("pDifMun", g.pDifMun), Numero("pDifCBS", g.pDifCBS)};
}

Campos CamposIBSCBSNFSe(TIBSCBSNfse& g) {
  return {
      Inteiro("cLocalidadeIncid", g.cLocalidadeIncid),
      Texto("xLocalidadeIncid", g.xLocalidadeIncid),
      Numero("pRedutor", g.pRedutor),
  };
}

Campos CamposIBSCBSValoresNFSe(TvaloresIBSCBS& v) {
  return {
      Numero("vBC", v.vBC),
      Numero("vCalcReeRepRes", v.vCalcReeRepRes),
      Numero("pIBSUF", v.uf.pIBSUF),
      Numero("pRedAliqUF", v.uf.pRedAliqUF),
      Numero("pAliqEfetUF", v.uf.pAliqEfetUF),
      Numero("pIBSMun", v.mun.pIBSMun),
      Numero("pRedAliqMun", v.mun.pRedAliqMun),
      Numero("pAliqEfetMun", v.mun.pAliqEfetMun),
      Numero("pCBS", v.fed.pCBS),
      Numero("pRedAliqCBS", v.fed.pRedAliqCBS),
      Numero("pAliqEfetCBS", v.fed.pAliqEfetCBS),
  };
}

Campos CamposTotCIBS(TtotCIBS& t) { return {Numero("vTotNF", t.vTotNF)}; }

Campos CamposGTribRegularNFSe(TgTribRegularNFSe& g) {
  return {
      Numero("pAliqEfeRegIBSUF", g.pAliqEfeRegIBSUF), Numero("vTribRegIBSUF", g.vTribRegIBSUF),
      Numero("pAliqEfeRegIBSMun", g.pAliqEfeRegIBSMun), Numero("vTribRegIBSMun", g.vTribRegIBSMun),
      Numero("pAliqEfeRegCBS", g.pAliqEfeRegCBS), Numero("vTribRegCBS", g.vTribRegCBS),
  };
}

Campos CamposGTribCompraGov(TgTribCompraGov& g) {
  return {
      Numero("pIBSUF", g.pIBSUF), Numero("vIBSUF", g.vIBSUF), Numero("pIBSMun", g.pIBSMun),
      Numero("vIBSMun", g.vIBSMun), Numero("pCBS", g.pCBS),   Numero("vCBS", g.vCBS),
  };
}

Campos CamposTotGIBS(TgIBS& g) {
  return {
      Numero("vIBSTot", g.vIBSTot),
      Numero("pCredPresIBS", g.gIBSCredPres.pCredPresIBS),
      Numero("vCredPresIBS", g.gIBSCredPres.vCredPresIBS),
      Numero("vDifUF", g.gIBSUFTot.vDifUF),
      Numero("vIBSUF", g.gIBSUFTot.vIBSUF),
      Numero("vDifMun", g.gIBSMunTot.vDifMun),
      Numero("vIBSMun", g.gIBSMunTot.vIBSMun),
  };
}

Campos CamposTotGCBS(TgCBS& g) {
  return {
      Numero("vDifCBS", g.vDifCBS),
      Numero("vCBS", g.vCBS),
      Numero("pCredPresCBS", g.gCBSCredPres.pCredPresCBS),
      Numero("vCredPresCBS", g.gCBSCredPres.vCredPresCBS),
  };
}

Campos SelecionarCampos(Campos campos, std::initializer_list<std::string_view> chaves) {
  Campos escolhidos;
  for (std::string_view chave : chaves)
    for (Campo& c : campos)
      if (!c.chaves.empty() && c.chaves.front() == chave) {
        escolhidos.push_back(std::move(c));
        c.chaves.clear();  // taken
      }
  return escolhidos;
}

}  // namespace orvo::nfse::ini
