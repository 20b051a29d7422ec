// nfse/providers/speedgov/nfse_ini_speedgov.cpp — SpeedGov's keys of the INI form.
#include "nfse/providers/speedgov/nfse_ini_speedgov.h"

#include <algorithm>
#include <array>

#include "nfse/providers/tecnos/nfse_ini_tecnos.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/string_list.h"

namespace orvo::nfse {

using namespace ini;

namespace {

constexpr std::array<std::string_view, 4> kChavesValores{"BaseCalculoPisCofins", "CSTPis", "tpRetPisCofins",
                                                         "tribISSQN"};

// The "key=value" lines the rows write, each ended by CR LF.
std::string LinhasDosCampos(const Campos& ACampos) {
  rtl::TMemIniFile ini;
  GravarCampos(ini, "S", ACampos, false);
  rtl::TStringList linhas;
  ini.ReadSectionValues("S", linhas);
  std::string texto;
  for (int i = 0; i < linhas.Count(); ++i) texto += linhas[i] + "\r\n";
  return texto;
}

// Where the section ASecao of the text begins (its header line); npos when there is none.
size_t InicioDaSecao(const std::string& ATexto, std::string_view ASecao) {
  const std::string cabecalho = "[" + std::string(ASecao) + "]\r\n";
  if (ATexto.starts_with(cabecalho)) return 0;
  const size_t p = ATexto.find("\n" + cabecalho);
  return p == std::string::npos ? p : p + 1;
}

// The lines added at the end of the section's keys (before the empty line that closes it); the
// section made at the end of the text when there is none.
std::string AcrescentarNaSecao(std::string ATexto, std::string_view ASecao, const std::string& ALinhas) {
  const size_t inicio = InicioDaSecao(ATexto, ASecao);
  if (inicio == std::string::npos) return ATexto + "[" + std::string(ASecao) + "]\r\n" + ALinhas + "\r\n";
  size_t fim = ATexto.find("\r\n\r\n", inicio);
  const size_t proxima = ATexto.find("\r\n[", inicio);
  fim = std::min(fim, proxima);
  if (fim == std::string::npos) return ATexto + ALinhas;
  ATexto.insert(fim + 2, ALinhas);
  return ATexto;
}

}  // namespace

Campos CamposIdentificacaoNFSeSpeedGov(TNFSe& ANFSe) {
  return {ini::Texto("cLocEmi", ANFSe.cLocEmi), ini::Texto("verAplic", ANFSe.verAplic)};
}

Campos CamposValoresSpeedGov(TNFSe& ANFSe) {
  TValores& v = ANFSe.Servico.Valores;
  return {
      Numero("BaseCalculoPisCofins", v.BaseCalculoPisCofins),
      Codigo("CSTPis", v.CSTPis, CSTPisParaStr, StrParaCSTPis),
      Codigo("tpRetPisCofins", v.tpRetPisCofins, tpRetPisCofinsParaStr, StrParatpRetPisCofins),
      Codigo("tribISSQN", v.tribMun.tribISSQN, tribISSQNParaStr, StrParatribISSQN),
  };
}

bool ValoresAlemDosSpeedGov(const rtl::TMemIniFile& AINIRec) {
  rtl::TStringList chaves;
  AINIRec.ReadSection("Valores", chaves);
  for (int i = 0; i < chaves.Count(); ++i)
    if (std::find(kChavesValores.begin(), kChavesValores.end(), chaves[i]) == kChavesValores.end()) return true;
  return false;
}

std::string IniDaNotaSpeedGov(const std::string& AIniComum, TNFSe& ANFSe) {
  std::string texto = AcrescentarNaSecao(AIniComum, "IdentificacaoNFSe", LinhasDosCampos(CamposIdentificacaoNFSeSpeedGov(ANFSe)));
  texto = AcrescentarNaSecao(texto, "Valores", LinhasDosCampos(CamposValoresSpeedGov(ANFSe)));
  const Tvalorestrib& v = ANFSe.IBSCBS.valores;
  if (v.IbsMunicipal > 0 || v.ValorIbsMunicipal > 0 || v.IbsEstadual > 0 || v.ValorIbsEstadual > 0 || v.Cbs > 0 ||
      v.ValorCbs > 0) {
    const std::string secao = "[IBSCBSValores]\r\n" + LinhasDosCampos(CamposIBSCBSValoresTecnos(ANFSe)) + "\r\n";
    size_t antes = std::string::npos;
    for (std::string_view proxima : {"Documentos0001", "gIBSCBS"})
      antes = std::min(antes, InicioDaSecao(texto, proxima));
    if (antes == std::string::npos) texto += secao;
    else texto.insert(antes, secao);
  }
  return texto;
}

}  // namespace orvo::nfse
