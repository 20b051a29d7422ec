// nfse/abrasf/nfse_r_abrasf_v1_ini.cpp — reading the note's INI form into an ABRASF 1.00 note: one
// hook per section, in a fixed order, each a table of keys of the INI form
// (nfse/internal/nfse_ini_campos.h). The values are taken as written: no withholding, net value
// or total is computed and the rate is not made a percentage; the note is not cleared first.
#include <stdexcept>

#include "foundation/util_filesio.h"
#include "nfse/abrasf/nfse_abrasf_ini.h"
#include "nfse/abrasf/nfse_r_abrasf_v1.h"
#include "nfse/internal/nfse_ini_campos.h"
#include "nfse/internal/nfse_ini_secoes.h"
#include "platform/rtl/ini_form_lookup.h"

namespace orvo::nfse {

using namespace ini;

namespace {

using ProvV1 = IOrvoNFSeXProvider;

}  // namespace

const TSecoesIni<TNFSeR_ABRASFv1>& TNFSeR_ABRASFv1::SecoesDoModelo() {
  static const TSecoesIni<TNFSeR_ABRASFv1> kSecoes = [] {
    using L = TNFSeR_ABRASFv1;
    TSecoesIni<L> secoes = SecoesIniDoLeiaute<L>();
    secoes.InserirApos("Valores", {"CondicaoPagamento", [](L& l, const rtl::TMemIniFile& i) {
                                     l.LerSecaoCondicaoPagamento(i);
                                   }});
    secoes.InserirApos("OrgaoGerador", {"Parcelas", [](L& l, const rtl::TMemIniFile& i) { l.LerSecaoParcelas(i); }});
    return secoes;
  }();
  return kSecoes;
}

bool TNFSeR_ABRASFv1::LerIni() {
  rtl::TMemIniFile ini;
  foundation::CarregarIniDeArquivoOuTexto(Arquivo, ini);
  SecoesIni.Ler(*this, ini);
  return true;
}

void TNFSeR_ABRASFv1::LerSecaoIdentificacaoRps(const rtl::TMemIniFile& AINIRec) {
  TNFSe& n = *NFSe;
  ProvV1& p = Owner();
  const std::string quebra = p.ConfigGeral().QuebradeLinha;
  Campos campos = abrasf::CamposIdentificacaoRps(n, p);
  campos.insert(campos.end(),
                {
                    LidoPor("NaturezaOperacao",
                            [&n](const std::string* v) {
                              n.NaturezaOperacao = StrParaNaturezaOperacao(v ? *v : std::string());
                            }),
                    CodigoProvedor("Status", n.StatusRps, p, &ProvV1::StatusRPSToStr, &ProvV1::StrToStatusRPS, {},
                                   Lado::Leitura),
                    abrasf::CampoOutrasInformacoes(n, quebra),
                    ini::Texto("TipoRecolhimento", n.TipoRecolhimento, Lado::Leitura),
                    ini::Data("Competencia", n.Competencia, FormaData::Flexivel, Leitura::Sempre, Lado::Leitura),
                    ini::Texto("InformacoesComplementares", n.InformacoesComplementares, Lado::Leitura),
                });
  // Read whether the section is there or not: a missing one empties the RPS fields.
  LerSecaoDoIni(AINIRec, "IdentificacaoRps", campos);
}

void TNFSeR_ABRASFv1::LerSecaoPrestador(const rtl::TMemIniFile& AINIRec) {
  TNFSe& n = *NFSe;
  // The note's INI writer names the document "CNPJCPF" and the regime "RegimeEspTrib": both are
  // read when the shorter key is missing, so a written note keeps them.
  Campos campos = abrasf::CamposRegimePrestador(n, Owner());
  campos.push_back(LidoPor("RegimeApuracaoSN", [&n](const std::string* v) {
    bool ok = false;
    if (v && !v->empty()) n.RegimeApuracaoSN = StrParaRegimeApuracaoSN(ok, *v);
  }));
  campos.push_back(LidoPor("opSimpNac", [&n](const std::string* v) {
    bool ok = false;
    if (v && !v->empty()) n.OptanteSN = StrParaOptanteSN(ok, *v);
  }));
  const Campos documento = abrasf::CamposDocumentoPrestador(n);
  campos.insert(campos.end(), documento.begin(), documento.end());
  LerSecaoDoIniSeHouver(AINIRec, "Prestador", campos);
}

void TNFSeR_ABRASFv1::LerSecaoTomador(const rtl::TMemIniFile& AINIRec) {
  LerSecaoDoIniSeHouver(AINIRec, "Tomador", abrasf::CamposTomador(NFSe->Tomador));
}

void TNFSeR_ABRASFv1::LerSecaoIntermediario(const rtl::TMemIniFile& AINIRec) {
  LerSecaoDoIniSeHouver(AINIRec, "Intermediario", abrasf::CamposIntermediario(NFSe->Intermediario));
}

void TNFSeR_ABRASFv1::LerSecaoServico(const rtl::TMemIniFile& AINIRec) {
  TDadosServico& s = NFSe->Servico;
  const std::string quebra = Owner().ConfigGeral().QuebradeLinha;
  LerSecaoDoIniSeHouver(AINIRec, "Servico",
                     {
                         ini::Texto("ItemListaServico", s.ItemListaServico, Lado::Leitura),
                         ini::Texto("xItemListaServico", s.xItemListaServico, Lado::Leitura),
                         ini::Texto("cTribNac", s.CodigoServicoNacional, Lado::Leitura),
                         ini::Texto("CodigoCnae", s.CodigoCnae, Lado::Leitura),
                         ini::Texto("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio, Lado::Leitura),
                         abrasf::CampoDiscriminacao(s, quebra),
                         ini::Texto("CodigoMunicipio", s.CodigoMunicipio, Lado::Leitura),
                         ini::Texto("CodigoNBS", s.CodigoNBS, Lado::Leitura),
                         ini::Texto("cClassTrib", s.cClassTrib, Lado::Leitura),
                         ini::Texto("INDOP", s.INDOP, Lado::Leitura),
                     });
}

void TNFSeR_ABRASFv1::LerSecaoItens(const rtl::TMemIniFile& AINIRec) {
  abrasf::LerItens(AINIRec, *NFSe, Owner().ConfigGeral().QuebradeLinha);
}

void TNFSeR_ABRASFv1::LerSecaoValores(const rtl::TMemIniFile& AINIRec) {
  TValores& v = NFSe->Servico.Valores;
  ProvV1& p = Owner();
  LerSecaoDoIniSeHouver(AINIRec, "Valores",
                     {
                         ini::Numero("ValorServicos", v.ValorServicos, Lado::Leitura),
                         ini::Numero("ValorDeducoes", v.ValorDeducoes, Lado::Leitura),
                         ini::Numero("ValorTotalRecebido", v.ValorTotalRecebido, Lado::Leitura),
                         ini::Numero("ValorPis", v.ValorPis, Lado::Leitura),
                         ini::Numero("ValorCofins", v.ValorCofins, Lado::Leitura),
                         ini::Numero("ValorInss", v.ValorInss, Lado::Leitura),
                         ini::Numero("ValorIr", v.ValorIr, Lado::Leitura),
                         ini::Numero("ValorCsll", v.ValorCsll, Lado::Leitura),
                         CodigoProvedor("ISSRetido", v.IssRetido, p, &ProvV1::SituacaoTributariaToStr,
                                        &ProvV1::StrToSituacaoTributaria, {}, Lado::Leitura),
                         ini::Numero("ValorIss", v.ValorIss, Lado::Leitura),
                         ini::Numero("ValorIssRetido", v.ValorIssRetido, Lado::Leitura),
                         ini::Numero("OutrasRetencoes", v.OutrasRetencoes, Lado::Leitura),
                         ini::Numero("BaseCalculo", v.BaseCalculo, Lado::Leitura),
                         ini::Numero("Aliquota", v.Aliquota, Lado::Leitura),
                         ini::Numero("ValorLiquidoNfse", v.ValorLiquidoNfse, Lado::Leitura),
                         ini::Numero("DescontoIncondicionado", v.DescontoIncondicionado, Lado::Leitura),
                         ini::Numero("DescontoCondicionado", v.DescontoCondicionado, Lado::Leitura),
                     });
}

void TNFSeR_ABRASFv1::LerSecaoCondicaoPagamento(const rtl::TMemIniFile& /*AINIRec*/) {}
void TNFSeR_ABRASFv1::LerSecaoParcelas(const rtl::TMemIniFile& /*AINIRec*/) {}

void TNFSeR_ABRASFv1::LerParcelasNumeradas(const rtl::TMemIniFile& AINIRec) {
  const rtl::IniFormLookup form(AINIRec);
  for (int i = 1; i <= MaximoDaLista(kParcelas); ++i) {
    const auto chaves = form.Keys(NomeSecao(kParcelas.nome, i, kParcelas.largura));
    const std::string* parcela = chaves.Find({"Parcela"});
    if (!parcela || *parcela == "FIM") break;
    LerCampos(chaves, CamposParcela(*NFSe->CondicaoPagamento.Parcelas.New(), Owner()));
  }
}

}  // namespace orvo::nfse
