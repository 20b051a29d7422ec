// nfse/providers/tecnos/nfse_ini_tecnos.cpp — Tecnos's sections of the INI form.
#include "nfse/providers/tecnos/nfse_ini_tecnos.h"

#include <algorithm>
#include <vector>

#include "foundation/util_strings.h"
#include "nfse/internal/nfse_ini_secoes.h"
#include "nfse/nfse_provider.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using namespace ini;

namespace {

using Prov = IOrvoNFSeXProvider;

// The row read only when its key is there: a missing key leaves the note's value.
Campo SoSePresente(Campo c) {
  auto ler = std::move(c.ler);
  c.ler = [ler = std::move(ler)](const std::string* v) {
    if (v != nullptr) ler(v);
  };
  return c;
}

// Whether the line "[Name]" opens one of the sections Tecnos writes its own way.
bool SecaoSubstituida(const std::string& ANome) {
  const auto numerada = [&](std::string_view prefixo) {
    return ANome.size() > prefixo.size() && ANome.starts_with(prefixo) &&
           std::all_of(ANome.begin() + static_cast<std::ptrdiff_t>(prefixo.size()), ANome.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
  };
  for (const char* nome : {"ConstrucaoCivil", "Servico", "IBSCBSValores", "IBSCBSDPS", "Destinatario", "Imovel",
                           "gIBSCBS", "gTribRegular", "gDif"})
    if (ANome == nome) return true;
  return numerada("gRefNFSe") || numerada("Documentos");
}

// The text without those sections (each from its header up to the next header).
std::string SemSecoesSubstituidas(const std::string& ATexto) {
  std::string r;
  bool pular = false;
  for (size_t pos = 0; pos < ATexto.size();) {
    size_t fim = ATexto.find('\n', pos);
    fim = fim == std::string::npos ? ATexto.size() : fim + 1;
    const std::string linha = ATexto.substr(pos, fim - pos);
    const std::string aparada = rtl::Trim(linha);
    if (aparada.size() > 2 && aparada.front() == '[' && aparada.back() == ']')
      pular = SecaoSubstituida(aparada.substr(1, aparada.size() - 2));
    if (!pular) r += linha;
    pos = fim;
  }
  return r;
}

}  // namespace

Campos CamposConstrucaoCivilTecnos(TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor) {
  TDadosConstrucaoCivil& cc = ANFSe.ConstrucaoCivil;
  TEndereco& e = cc.Endereco;
  return {
      ini::Texto("LocalConstrucao", cc.LocalConstrucao),
      ini::Texto("CodigoObra", cc.CodigoObra),
      ini::Texto("Art", cc.Art),
      CodigoProvedor("ReformaCivil", cc.ReformaCivil, AProvedor, &Prov::SimNaoToStr, &Prov::StrToSimNao),
      ini::Inteiro("Cib", cc.Cib),
      ini::Texto("UF", e.UF),
      ini::Texto("CodigoMunicipio", e.CodigoMunicipio),
      ini::Texto("Logradouro", e.Endereco),
      ini::Texto("Numero", e.Numero, Lado::Ambos, "0"),
      ini::Texto("Bairro", e.Bairro),
      ini::Texto("CEP", e.CEP),
      ini::Texto("Complemento", e.Complemento),
  };
}

Campos CamposServicoTecnos(TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor) {
  TDadosServico& s = ANFSe.Servico;
  Campos campos = {
      CodigoProvedor("ResponsavelRetencao", s.ResponsavelRetencao, AProvedor, &Prov::ResponsavelRetencaoToStr,
                     &Prov::StrToResponsavelRetencao),
      ini::Texto("ItemListaServico", s.ItemListaServico),
      ini::Texto("xItemListaServico", s.xItemListaServico),
      ini::Texto("CodigoCnae", s.CodigoCnae),
      ini::Texto("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio),
      ini::Texto("xCodigoTributacaoMunicipio", s.xCodigoTributacaoMunicipio),
      TextoComQuebras("Discriminacao", s.Discriminacao, AProvedor),
      ini::Texto("CodigoMunicipio", s.CodigoMunicipio),
      ini::Inteiro("CodigoPais", s.CodigoPais),
      CodigoProvedor("ExigibilidadeISS", s.ExigibilidadeISS, AProvedor, &Prov::ExigibilidadeISSToStr,
                     &Prov::StrToExigibilidadeISS),
      ini::Inteiro("MunicipioIncidencia", s.MunicipioIncidencia),
      ini::Texto("xMunicipioIncidencia", s.xMunicipioIncidencia),
      ini::Texto("NumeroProcesso", s.NumeroProcesso),
      ini::Texto("xPed", s.xPed),
      ini::Texto("nItemPed", s.nItemPed),
      ini::Texto("CodigoNBS", s.CodigoNBS),
      ini::Texto("CodigoServicoNacional", s.CodigoServicoNacional),
  };
  for (Campo& c : campos) c = SoSePresente(std::move(c));
  return campos;
}

Campos CamposIBSCBSValoresTecnos(TNFSe& ANFSe) {
  Tvalorestrib& v = ANFSe.IBSCBS.valores;
  return {
      ini::Numero("IbsMunicipal", v.IbsMunicipal), ini::Numero("ValorIbsMunicipal", v.ValorIbsMunicipal),
      ini::Numero("IbsEstadual", v.IbsEstadual),   ini::Numero("ValorIbsEstadual", v.ValorIbsEstadual),
      ini::Numero("Cbs", v.Cbs),                   ini::Numero("ValorCbs", v.ValorCbs),
  };
}

std::string IniDaNotaTecnos(const std::string& AIniComum, TNFSe& ANFSe, IOrvoNFSeXProvider& AProvedor) {
  const TDadosConstrucaoCivil& cc = ANFSe.ConstrucaoCivil;
  const Tvalorestrib& v = ANFSe.IBSCBS.valores;
  rtl::TMemIniFile ini;
  if (!cc.CodigoObra.empty() || !cc.Art.empty() || !cc.LocalConstrucao.empty())
    GravarCampos(ini, "ConstrucaoCivil", CamposConstrucaoCivilTecnos(ANFSe, AProvedor), false);
  GravarCampos(ini, "Servico", CamposServicoTecnos(ANFSe, AProvedor), false);
  if (v.IbsMunicipal > 0 || v.ValorIbsMunicipal > 0 || v.IbsEstadual > 0 || v.ValorIbsEstadual > 0 || v.Cbs > 0 ||
      v.ValorCbs > 0)
    GravarCampos(ini, "IBSCBSValores", CamposIBSCBSValoresTecnos(ANFSe), false);

  // Each section followed by one empty line, as in the shared form.
  std::string secoes;
  rtl::TStringList nomes, linhas;
  ini.ReadSections(nomes);
  for (int s = 0; s < nomes.Count(); ++s) {
    secoes += "[" + nomes[s] + "]\r\n";
    linhas.Clear();
    ini.ReadSectionValues(nomes[s], linhas);
    for (int i = 0; i < linhas.Count(); ++i) secoes += linhas[i] + "\r\n";
    secoes += "\r\n";
  }
  return SemSecoesSubstituidas(AIniComum) + secoes;
}

}  // namespace orvo::nfse
